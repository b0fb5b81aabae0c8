/*
 * Draws a keyboard key as a small rounded box with its name inside. boxSize and paint need no
 * Keycap object, so another widget can measure and draw a key within its own painting; the widget
 * form goes through the same paint, which keeps both looking alike.
 */
#include "widgets/swipe_card/keycap.h"

#include <QPainter>
#include <QPainterPath>

#include "theme/app_fonts.h"
#include "theme/theme.h"
#include "theme/type_scale.h"

namespace tovrin::app {

namespace {

constexpr int kFontPixels = 11;
constexpr int kKeycapPaddingX = 6;
constexpr int kKeycapPaddingY = 2;
constexpr qreal kCornerRadius = 4;

QFont keyFont() { return appFont(kFontPixels, QFont::DemiBold); }

}  // namespace

Keycap::Keycap(QString key, QWidget* parent) : QWidget(parent), key_(std::move(key)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The colours are read from the theme at each painting, so a repaint is all a theme change
  // needs. qOverload picks the update() without arguments.
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QSize Keycap::boxSize(const QString& key) {
  const QFontMetrics metrics(keyFont());
  // A text 7 wide and 13 high gives a box of 19 x 17.
  return {textAdvance(keyFont(), key) + 2 * kKeycapPaddingX, metrics.height() + 2 * kKeycapPaddingY};
}

void Keycap::paint(QPainter& painter, QPointF topLeft, const QString& key) {
  const Theme& theme = Theme::instance();
  const QRectF box(topLeft, QSizeF(boxSize(key)));
  // Paired with restore() so that the caller's pen, brush, font and render hints come back
  // unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(theme.color(ColorRole::outlineVariant), 1));
  painter.setBrush(theme.color(ColorRole::surfaceContainerHighest));
  // The one-pixel pen straddles its path; moving the path in by half a pixel puts the whole line
  // inside the box, so it is neither blurred nor cut off at the widget's edge.
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
  painter.setFont(keyFont());
  painter.setPen(theme.color(ColorRole::onSurfaceVariant));
  painter.drawText(box, Qt::AlignCenter, key);
  painter.restore();
}

void Keycap::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, QPointF(0, 0), key_);
}

}  // namespace tovrin::app
