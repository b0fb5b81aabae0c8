// Whether a scan has ever completed, kept across launches in the preference
// "first_scan_done": the home screen plays its welcome animation by itself only while the
// state is loaded and no scan has completed yet.
//
// UI thread only. Errors of the preferences store are not caught: they reach the awaiting
// caller (for `load`, start-up), and a failed `load` leaves the state unloaded.
#pragma once

#include <qcoro/qcorotask.h>

namespace tovrin::app {

class WelcomeAnimation {
 public:
  // The process's state. Tests may make states of their own.
  static WelcomeAnimation& instance();

  WelcomeAnimation() = default;
  WelcomeAnimation(const WelcomeAnimation&) = delete;
  WelcomeAnimation& operator=(const WelcomeAnimation&) = delete;

  // Reads "first_scan_done" (absent, or not a boolean: false) and marks the state loaded.
  QCoro::Task<> load();

  // Called after a scan completed and the settings were saved. The first time, sets the
  // flag at once and stores true, completing after the write; afterwards does nothing.
  QCoro::Task<> markFirstScanDone();

  bool loaded() const { return loaded_; }
  // False until loaded or set; never goes back to false.
  bool firstScanDone() const { return firstScanDone_; }

 private:
  bool loaded_ = false;
  bool firstScanDone_ = false;
};

}  // namespace tovrin::app
