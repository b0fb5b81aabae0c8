#include "packages/ui_kit/keyed_fades.h"

#include <QVariantAnimation>

#include "packages/ui_kit/animated_value.h"
#include "theme/motion_preference.h"

namespace tovrin::app {
namespace {

// Targets of keys long out of sight go now and then; a key asked again starts afresh.
constexpr qsizetype kForgetAbove = 4096;

qreal levelOf(bool on) { return on ? 1.0 : 0.0; }

}  // namespace

KeyedFades::KeyedFades(int durationMs, const QEasingCurve& curve, QObject* parent)
    : QObject(parent), durationMs_(durationMs), curve_(curve) {}

qreal KeyedFades::level(std::int64_t key, bool on) {
  if (targets_.size() > kForgetAbove && running_.isEmpty()) targets_.clear();
  const auto target = targets_.find(key);
  if (target == targets_.end()) {
    targets_.insert(key, on);
    return levelOf(on);
  }
  if (*target != on) {
    *target = on;
    startFade(key, on);
  }
  const AnimatedValue* fade = running_.value(key);
  return fade ? fade->value().toDouble() : levelOf(on);
}

void KeyedFades::startFade(std::int64_t key, bool on) {
  AnimatedValue* fade = running_.value(key);
  if (!fade) {
    // While animations are off it lands at once with no step to report: the change that set
    // the new target repaints the item already.
    if (MotionPreference::instance().duration(durationMs_) == 0) return;
    fade = new AnimatedValue(levelOf(!on), durationMs_, curve_, this);
    connect(fade, &AnimatedValue::valueChanged, this, [this, key] { emit levelChanged(key); });
    connect(fade->animation(), &QVariantAnimation::finished, this, [this, key, fade] {
      if (running_.value(key) != fade) return;
      running_.remove(key);
      fade->deleteLater();
    });
  }
  fade->animateTo(levelOf(on));
  if (fade->isRunning()) {
    running_.insert(key, fade);
  } else {  // animations are off: it landed
    running_.remove(key);
    fade->deleteLater();
  }
}

}  // namespace tovrin::app
