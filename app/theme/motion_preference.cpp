/*
 * Combines the desktop's animation setting with an optional override and caches the answer. Both
 * sources lead to update, which signals only when the combined answer differs.
 */
#include "theme/motion_preference.h"

#include "theme/desktop_appearance.h"

namespace tovrin::app {

MotionPreference& MotionPreference::instance() {
  static auto* preference = new MotionPreference;  // never destroyed, like the appearance it follows
  return *preference;
}

MotionPreference::MotionPreference() : enabled_(DesktopAppearance::instance().animationsEnabled()) {
  connect(&DesktopAppearance::instance(), &DesktopAppearance::animationsEnabledChanged, this,
          &MotionPreference::update);
}

bool MotionPreference::animationsEnabled() const { return enabled_; }

void MotionPreference::setOverride(std::optional<bool> enabled) {
  override_ = enabled;
  update();
}

void MotionPreference::update() {
  // With an override of false, a desktop switch from off to on still gives false and stays silent;
  // clearing the override then picks up the desktop's current value.
  const bool enabled = override_.value_or(DesktopAppearance::instance().animationsEnabled());
  if (enabled == enabled_) return;
  enabled_ = enabled;
  emit changed();
}

}  // namespace tovrin::app
