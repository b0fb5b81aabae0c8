// Which coach marks of the tour the user has dismissed, kept across launches in the
// preference "coach_marks_seen" (the member names, in the order of dismissal).
//
// Start-up awaits `load`; until it has completed every mark counts as seen, so the tour
// shows nothing. The tour asks `isSeen`, calls `markSeen` when the user presses "Got it";
// the settings screen's "Replay" calls `resetAll`.
//
// UI thread only. Errors of the preferences store are not caught: they reach the awaiting
// caller (for `load`, start-up), and a failed `load` leaves the controller unloaded.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>

#include "services/onboarding/coach_mark_id.h"

namespace tovrin::app {

class CoachMarkController {
 public:
  // The process's controller. Tests may make controllers of their own.
  static CoachMarkController& instance();

  CoachMarkController() = default;
  CoachMarkController(const CoachMarkController&) = delete;
  CoachMarkController& operator=(const CoachMarkController&) = delete;

  // Reads "coach_marks_seen" (absent, or not a list of texts: empty) into `seen`, a name
  // repeated in the list counting once at its first place, and marks the controller loaded.
  // Names that are no mark are kept (and written back by the next write).
  QCoro::Task<> load();

  // True for every mark until `load` has completed; then whether the mark was dismissed.
  bool isSeen(CoachMarkId id) const;

  // Adds the mark to `seen` at once; when it was not there yet, writes `seen` whole and
  // completes after the write; otherwise completes without writing. Meant for after `load`
  // (before it, the write would replace the stored list with this one mark).
  QCoro::Task<> markSeen(CoachMarkId id);

  // Empties `seen` and writes the empty list, also when nothing was seen; `loaded` stays.
  QCoro::Task<> resetAll();

  // The dismissed marks' names (and stored names that are no mark), in order.
  const QStringList& seen() const { return seen_; }
  bool loaded() const { return loaded_; }

 private:
  // Stores `seen` as it is now; completes after the write.
  QCoro::Task<> persist();

  QStringList seen_;
  bool loaded_ = false;
};

}  // namespace tovrin::app
