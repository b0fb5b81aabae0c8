/*
 * Paints a rounded track and over it the share given by the value, which setValue() keeps within 0
 * to 1. A theme change repaints it in the new colours.
 */
#include "packages/ui_kit/progress_bar.h"

#include <QPainter>
#include <cmath>

#include "theme/theme.h"

namespace tovrin::app {

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ProgressBar::setValue(double value) {
  // NaN is caught first because std::clamp would pass it through.
  const double clamped = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
  if (clamped == value_) return;
  value_ = clamped;
  update();
}

void ProgressBar::setThickness(int thickness) {
  thickness_ = thickness;
  setFixedHeight(thickness);
  updateGeometry();
}

int ProgressBar::filledWidth() const { return static_cast<int>(std::lround(width() * value_)); }

void ProgressBar::paintEvent(QPaintEvent*) {
  const Theme& theme = Theme::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const qreal radius = height() / 2.0;
  painter.setBrush(theme.color(ColorRole::surfaceContainerHighest));
  painter.drawRoundedRect(rect(), radius, radius);
  if (filledWidth() == 0) return;
  painter.setBrush(theme.color(ColorRole::primary));
  // At least as wide as high, so the ends stay round: at 160 by 8 a value of 0.01 fills 2 but is
  // drawn 8 wide.
  painter.drawRoundedRect(QRect(0, 0, std::max(filledWidth(), height()), height()), radius, radius);
}

}  // namespace tovrin::app
