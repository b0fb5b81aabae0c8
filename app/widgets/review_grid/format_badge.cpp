#include "widgets/review_grid/format_badge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "theme/type_scale.h"

namespace tovrin::app {

namespace {

qreal horizontalPadding(bool compact) { return compact ? 6 : 8; }
qreal verticalPadding(bool compact) { return compact ? 2 : 4; }

}  // namespace

QFont formatBadgeFont(bool compact) {
  QFont font = textFont(TextStyle::labelSmall);
  // Pixels given as points at the fixed 96 dpi of the application's fonts.
  font.setPointSizeF((compact ? 10.5 : 12.0) * 72.0 / 96.0);
  font.setWeight(QFont::Bold);
  return font;
}

qreal formatBadgeWidth(const QString& label, bool compact) {
  return std::ceil(QFontMetricsF(formatBadgeFont(compact)).horizontalAdvance(label)) + 2 * horizontalPadding(compact);
}

qreal formatBadgeHeight(bool compact) {
  return std::ceil(QFontMetricsF(formatBadgeFont(compact)).height()) + 2 * verticalPadding(compact);
}

void paintFormatBadge(QPainter& painter, const QRectF& rect, const QString& label, bool compact) {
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

}  // namespace tovrin::app
