/*
 * Paints a shadow strip above a container whose colour runs through an AnimatedValue. A new role
 * and a new theme both go through followContainer, which aims the animation at the role's present
 * colour; each step repaints, and paintEvent takes the value of that moment.
 */
#include "packages/ui_kit/elevated_bar.h"

#include <QLinearGradient>
#include <QPainter>

#include "packages/ui_kit/animated_value.h"
#include "packages/ui_kit/elevation_shadow.h"
#include "packages/ui_kit/motion_curves.h"
#include "theme/theme.h"

namespace tovrin::app {

ElevatedBar::ElevatedBar(QWidget* parent, ColorRole container)
    : QWidget(parent),
      container_(container),
      color_(new AnimatedValue(Theme::instance().color(container), kColorChangeMs, fastOutSlowInCurve(), this)) {
  setContentsMargins(0, shadowHeight(), 0, 0);
  connect(color_, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
  connect(&Theme::instance(), &Theme::changed, this, &ElevatedBar::followContainer);
}

int ElevatedBar::shadowHeight() { return elevationShadowReach(kElevation); }

void ElevatedBar::setContainerRole(ColorRole role) {
  container_ = role;
  followContainer();
}

void ElevatedBar::followContainer() {
  color_->animateTo(Theme::instance().color(container_));
  update();  // the shadow follows the theme at once
}

void ElevatedBar::paintEvent(QPaintEvent*) {
  const Theme& theme = Theme::instance();
  QPainter painter(this);
  const int shadow = shadowHeight();
  // Runs from the strip's lower edge up to y 0, so the shadow is darkest against the bar. At
  // elevation 8 the strip is 8 / 2 + 1 = 5 high.
  QLinearGradient fall(0, shadow, 0, 0);
  fall.setColorAt(0, withOpacity(theme.color(ColorRole::shadow), 0.16));
  fall.setColorAt(1, Qt::transparent);
  painter.fillRect(QRect(0, 0, width(), shadow), fall);
  painter.fillRect(QRect(0, shadow, width(), height() - shadow), color_->value().value<QColor>());
}

}  // namespace tovrin::app
