// The theme mode the whole user interface shows: a process-wide value with a change signal.
// Start-up sets it from the settings, later only the settings screen changes it; the root
// view rebuilds its styles when it changes.
#pragma once

#include <QObject>

namespace tovrin::app {

// Light or dark styles, or those the desktop asks for.
enum class ThemeMode { system, light, dark };

class AppThemeModeNotifier final : public QObject {
  Q_OBJECT

 public:
  ThemeMode value() const { return value_; }
  // Stores `mode`; emits `changed` only when it differs from the value held.
  void setValue(ThemeMode mode);

 signals:
  void changed();

 private:
  friend AppThemeModeNotifier& appThemeMode();
  AppThemeModeNotifier() = default;

  ThemeMode value_ = ThemeMode::system;
};

// The process's theme mode, `system` until start-up sets it. UI thread only.
AppThemeModeNotifier& appThemeMode();

}  // namespace tovrin::app
