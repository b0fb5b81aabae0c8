// The daily purge of expired trash entries: one run at start-up, then one on every tick of a
// repeating timer of 86,400 s, never stopped. Each run loads the settings and runs the trash
// maintenance with them (trash_maintenance.h), then logs "trash_purge" {"ok": true}; any
// failure is logged as the error "trash_purge" at level "warn" and goes no further.
//
// Runs overlap only when one takes longer than a day; the maintenance serialises its own
// work on the trash lock. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <chrono>
#include <memory>

#include "startup/repeating_timer.h"

namespace tovrin::app {

class DiagnosticsLog;
class TrashApi;

class DailyTrashPurge {
 public:
  static constexpr std::chrono::seconds kPeriod{86'400};

  // Purges through `trash`, logs to `log` (both borrowed; they outlive this), ticks on `timer`.
  DailyTrashPurge(TrashApi& trash, DiagnosticsLog& log,
                  std::unique_ptr<RepeatingTimer> timer = std::make_unique<QtRepeatingTimer>());
  DailyTrashPurge(const DailyTrashPurge&) = delete;
  DailyTrashPurge& operator=(const DailyTrashPurge&) = delete;

  // Starts one run without waiting for it, and the timer.
  void start();
  // One run; never throws.
  QCoro::Task<> runOnce();

 private:
  void startRun();

  TrashApi& trash_;
  DiagnosticsLog& log_;
  std::unique_ptr<RepeatingTimer> timer_;
};

}  // namespace tovrin::app
