/*
 * Paints a vertical gradient whose opacity follows an animated strength. setScrolledUnder() only
 * sets the strength's target; each change of the value then asks for a repaint, and paintEvent()
 * reads the value of that moment.
 */
#include "packages/ui_kit/scrolled_under_shadow.h"

#include <QLinearGradient>
#include <QPainter>

#include "packages/ui_kit/animated_value.h"
#include "packages/ui_kit/elevation_shadow.h"
#include "packages/ui_kit/motion_curves.h"
#include "theme/theme.h"

namespace tovrin::app {
namespace {

// The shadow's opacity at its edge at full strength, as the raised bars have it.
constexpr qreal kEdgeOpacity = 0.16;

}  // namespace

ScrolledUnderShadow::ScrolledUnderShadow(QWidget* parent)
    : QWidget(parent), strength_(new AnimatedValue(0.0, kFadeMs, fastOutSlowInCurve(), this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The strip is exactly as high as the shadow's reach, so the gradient ends at its lower edge.
  setFixedHeight(stripHeight());
  connect(strength_, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

int ScrolledUnderShadow::stripHeight() { return elevationShadowReach(kElevation); }

void ScrolledUnderShadow::setScrolledUnder(bool scrolledUnder) { strength_->animateTo(scrolledUnder ? 1.0 : 0.0); }

void ScrolledUnderShadow::paintEvent(QPaintEvent*) {
  const qreal strength = strength_->value().toDouble();
  // At rest there is nothing to paint.
  if (strength <= 0) return;
  QPainter painter(this);
  QLinearGradient fall(0, 0, 0, height());
  // Strength scales the opacity at the top edge: halfway through, at 0.5, it is 0.08.
  fall.setColorAt(0, withOpacity(Theme::instance().color(ColorRole::shadow), kEdgeOpacity * strength));
  fall.setColorAt(1, Qt::transparent);
  painter.fillRect(rect(), fall);
}

}  // namespace tovrin::app
