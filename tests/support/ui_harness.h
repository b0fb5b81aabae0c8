// The fixed conditions every user-interface test and the screenshot renderer run under, so
// that what they show does not depend on the machine: offscreen, the project's fonts only
// (pinned_fonts.h), scale 1, the time zone Europe/Berlin and English (a test or a state
// switches to German through appLocale), and animations that end at once unless a test opts
// in (AnimationsOn).
//
// A child run (child_test_run.h) keeps the time zone and languages its parent gave it.
#pragma once

#include <QtGlobal>
#include <optional>

#include "support/pinned_fonts.h"
#include "theme/motion_preference.h"

namespace tovrin::testing {

// Before the QApplication is made.
inline void prepareUiEnvironment() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qputenv("QT_SCALE_FACTOR", "1");
  usePinnedFonts();
  if (qEnvironmentVariableIsSet("TOVRIN_TEST_CHILD")) return;
  qputenv("TZ", "Europe/Berlin");
  qputenv("LANGUAGE", "en");
  qputenv("LANG", "en_US.UTF-8");
}

// After the QApplication is made.
inline void settleUiApplication() { app::MotionPreference::instance().setOverride(false); }

// Animations run for the life of this object (a test of an animation's frames), then end at
// once again.
class AnimationsOn {
 public:
  AnimationsOn() { app::MotionPreference::instance().setOverride(true); }
  ~AnimationsOn() { app::MotionPreference::instance().setOverride(false); }
  AnimationsOn(const AnimationsOn&) = delete;
  AnimationsOn& operator=(const AnimationsOn&) = delete;
};

}  // namespace tovrin::testing
