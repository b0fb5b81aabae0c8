#include "packages/ui_kit/elevated_bar.h"

#include <QLinearGradient>
#include <QPainter>

#include "packages/ui_kit/elevation_shadow.h"
#include "theme/theme.h"

namespace tovrin::app {

ElevatedBar::ElevatedBar(QWidget* parent, ColorRole container) : QWidget(parent), container_(container) {
  setContentsMargins(0, shadowHeight(), 0, 0);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

int ElevatedBar::shadowHeight() { return elevationShadowReach(kElevation); }

void ElevatedBar::setContainerRole(ColorRole role) {
  container_ = role;
  update();
}

void ElevatedBar::paintEvent(QPaintEvent*) {
  const Theme& theme = Theme::instance();
  QPainter painter(this);
  const int shadow = shadowHeight();
  QLinearGradient fall(0, shadow, 0, 0);
  fall.setColorAt(0, withOpacity(theme.color(ColorRole::shadow), 0.16));
  fall.setColorAt(1, Qt::transparent);
  painter.fillRect(QRect(0, 0, width(), shadow), fall);
  painter.fillRect(QRect(0, shadow, width(), height() - shadow), theme.color(container_));
}

}  // namespace tovrin::app
