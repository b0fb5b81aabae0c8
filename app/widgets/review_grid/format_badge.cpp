/*
 * Measures and paints badges, remembering fonts and metrics per size, widths per label, and
 * finished pills per label, size and pixel ratio. A rectangle sized with formatBadgeWidth and
 * formatBadgeHeight has whole-pixel sides, which lets paintFormatBadge copy a remembered pill;
 * other sizes are drawn afresh each time. The maps are function-local statics whose entries stay
 * for the life of the process.
 */
#include "widgets/review_grid/format_badge.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "theme/type_scale.h"

namespace tovrin::app {

namespace {

qreal horizontalPadding(bool compact) { return compact ? 6 : 8; }
qreal verticalPadding(bool compact) { return compact ? 2 : 4; }

QFont makeFont(bool compact) {
  QFont font = textFont(TextStyle::labelSmall);
  // Pixels given as points at the fixed 96 dpi of the application's fonts.
  font.setPointSizeF((compact ? 10.5 : 12.0) * 72.0 / 96.0);
  font.setWeight(QFont::Bold);
  return font;
}

// Uses the fonts paintPill draws with, so measured and drawn text agree.
const QFontMetricsF& badgeMetrics(bool compact) {
  static const QFontMetricsF regular(formatBadgeFont(false));
  static const QFontMetricsF small(formatBadgeFont(true));
  return compact ? small : regular;
}

void paintPill(QPainter& painter, const QRectF& rect, const QString& label, bool compact) {
  // Pen, brush, font and antialiasing all change below; restoring them keeps the caller's painter
  // as it was.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 140));
  painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
  painter.setPen(Qt::white);
  painter.setFont(formatBadgeFont(compact));
  painter.drawText(rect, Qt::AlignCenter, label);
  painter.restore();
}

// The pill of one label and size, drawn once: the cards of a grid show a handful of labels
// thousands of times, and laying out the text is most of a badge's cost.
QPixmap pillPixmap(const QString& label, bool compact, const QSizeF& size, qreal pixelRatio) {
  static QHash<QString, QPixmap> made;
  // The pixel ratio is part of the key, so screens of different scale each get a pill drawn at
  // their own resolution.
  const QString key =
      QStringLiteral("%1/%2/%3/%4/%5").arg(label).arg(compact).arg(size.width()).arg(size.height()).arg(pixelRatio);
  const auto found = made.constFind(key);
  if (found != made.cend()) return *found;
  // Allocated in device pixels but painted in logical ones: a 40 x 20 pill at ratio 1.5 has 60 x
  // 30 pixels.
  QPixmap pixmap((size * pixelRatio).toSize());
  pixmap.setDevicePixelRatio(pixelRatio);
  pixmap.fill(Qt::transparent);
  {
    // Ends with this block, so painting is finished before the pixmap is copied into the map.
    QPainter painter(&pixmap);
    paintPill(painter, QRectF(QPointF(0, 0), size), label, compact);
  }
  made.insert(key, pixmap);
  return pixmap;
}

}  // namespace

QFont formatBadgeFont(bool compact) {
  static const QFont regular = makeFont(false);
  static const QFont small = makeFont(true);
  return compact ? small : regular;
}

qreal formatBadgeWidth(const QString& label, bool compact) {
  // One map per size, since the same label has a different width in each font.
  static QHash<QString, qreal> measured[2];
  QHash<QString, qreal>& widths = measured[compact ? 1 : 0];
  const auto found = widths.constFind(label);
  if (found != widths.cend()) return *found;
  // Rounded up so the text is not cut and the width stays whole: an advance of 20.3 gives 21 + 16
  // = 37, or 21 + 12 = 33 when compact.
  const qreal width = std::ceil(badgeMetrics(compact).horizontalAdvance(label)) + 2 * horizontalPadding(compact);
  widths.insert(label, width);
  return width;
}

qreal formatBadgeHeight(bool compact) {
  return std::ceil(badgeMetrics(compact).height()) + 2 * verticalPadding(compact);
}

void paintFormatBadge(QPainter& painter, const QRectF& rect, const QString& label, bool compact) {
  const qreal pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QSizeF size = rect.size();
  // An empty or fractional size has no exact pixmap, so the pill is painted straight into the
  // rectangle.
  if (size.isEmpty() || size.width() != std::round(size.width()) || size.height() != std::round(size.height())) {
    paintPill(painter, rect, label, compact);
    return;
  }
  // On whole pixels, so the pill is copied as drawn rather than resampled.
  const QPointF at(std::round(rect.left()), std::round(rect.top()));
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawPixmap(at, pillPixmap(label, compact, size, pixelRatio));
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace tovrin::app
