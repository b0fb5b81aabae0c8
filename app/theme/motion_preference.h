// Whether the user interface animates: the desktop's "enable-animations" setting, live, unless
// a test harness or the screenshot renderer forces a value. Every animation of the shell and
// the screens asks here first; when it answers no, the animation ends at once (its end state
// shows without the frames between).
#pragma once

#include <QObject>
#include <optional>

namespace tovrin::app {

// UI thread only.
class MotionPreference final : public QObject {
  Q_OBJECT

 public:
  static MotionPreference& instance();

  bool animationsEnabled() const;
  // `durationMs` while animations are on, else 0.
  int duration(int durationMs) const { return animationsEnabled() ? durationMs : 0; }

  // A forced answer that holds over the desktop's (none follows the desktop again).
  void setOverride(std::optional<bool> enabled);

 signals:
  // The answer of animationsEnabled changed.
  void changed();

 private:
  MotionPreference();
  void update();

  std::optional<bool> override_;
  bool enabled_;
};

}  // namespace tovrin::app
