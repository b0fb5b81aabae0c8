/*
 * Keeps the two desktop settings and announces real changes only, so repeating a value costs its
 * followers nothing.
 */
#include "theme/desktop_appearance.h"

namespace tovrin::app {

DesktopAppearance& DesktopAppearance::instance() {
  static auto* appearance = new DesktopAppearance;  // never destroyed: widgets may follow it until exit
  return *appearance;
}

void DesktopAppearance::setColorScheme(DesktopColorScheme scheme) {
  if (scheme == colorScheme_) return;
  // Stored before the signal, because slots read the new value back through colorScheme().
  colorScheme_ = scheme;
  emit colorSchemeChanged();
}

void DesktopAppearance::setAnimationsEnabled(bool enabled) {
  if (enabled == animationsEnabled_) return;
  animationsEnabled_ = enabled;
  emit animationsEnabledChanged();
}

}  // namespace tovrin::app
