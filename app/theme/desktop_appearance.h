// What the desktop asks of applications' appearance: its colour scheme and whether it wants
// animations. One process-wide value holder with change signals; the desktop settings portal
// (desktop_settings_portal.h) feeds it, tests and the screenshot renderer set it directly.
// Until something sets it: no colour preference (light) and animations on.
#pragma once

#include <QObject>

namespace tovrin::app {

// The values of the desktop's "color-scheme" setting.
enum class DesktopColorScheme { noPreference = 0, preferDark = 1, preferLight = 2 };

// UI thread only.
class DesktopAppearance final : public QObject {
  Q_OBJECT

 public:
  // The process's appearance, which the theme and the motion preference follow.
  static DesktopAppearance& instance();
  // A holder of its own, for tests of a reader.
  DesktopAppearance() = default;

  DesktopColorScheme colorScheme() const { return colorScheme_; }
  bool animationsEnabled() const { return animationsEnabled_; }

  // Each setter emits its signal only when the value changes.
  void setColorScheme(DesktopColorScheme scheme);
  void setAnimationsEnabled(bool enabled);

 signals:
  void colorSchemeChanged();
  void animationsEnabledChanged();

 private:
  DesktopColorScheme colorScheme_ = DesktopColorScheme::noPreference;
  bool animationsEnabled_ = true;
};

}  // namespace tovrin::app
