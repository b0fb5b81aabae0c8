// The application's current theme: light or dark, from the theme mode the user chose
// (appThemeMode, theme/app_theme_mode.h) and, in system mode, the desktop's colour scheme
// (DesktopAppearance). It keeps the application palette in step and, on every change,
// cross-fades the open windows from their old look over 200 ms (at once when animations are
// off). Widgets that paint themselves read roles here and repaint on `changed` (or on the
// palette change Qt sends them).
//
//   painter.fillRect(rect(), Theme::instance().color(ColorRole::surfaceContainerLow));
#pragma once

#include <QColor>
#include <QObject>

#include "theme/app_theme_mode.h"
#include "theme/color_scheme.h"
#include "theme/desktop_appearance.h"

namespace tovrin::app {

// UI thread only; needs the QApplication.
class Theme final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTransitionMs = 200;

  // Made on first use, when it also sets the application palette.
  static Theme& instance();

  // Dark only for the dark mode, or the system mode while the desktop prefers dark.
  static Brightness resolve(ThemeMode mode, DesktopColorScheme desktop);

  Brightness brightness() const { return brightness_; }
  bool isDark() const { return brightness_ == Brightness::dark; }
  const ColorScheme& colors() const { return ColorScheme::of(brightness_); }
  QColor color(ColorRole role) const { return colors().color(role); }

 signals:
  // After the application palette has changed to the new brightness.
  void changed();

 private:
  Theme();
  void update();

  Brightness brightness_;
};

}  // namespace tovrin::app
