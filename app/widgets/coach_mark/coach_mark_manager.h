// The coach-mark tour: collects the anchors on screen (coach_mark_anchor.h) and shows at most
// one tip at a time, the first unseen mark in tour order (kCoachMarksInTourOrder) whose
// control is shown on the top entry of its navigator. "Got it" marks the tip seen through the
// CoachMarkController and the next eligible tip follows at once.
//
// Nothing shows before the controller has loaded. A tip whose anchor goes away (hidden,
// destroyed, detached) disappears without counting as seen; a tip whose control has no
// laid-out box when its overlay is built ends as seen. A failing store of the seen marks is
// logged ("coach_mark_store_failed") and the tour goes on.
//
// The tip is a CoachMarkOverlay over the anchor's navigator; dialogs and sheets opened later
// stand above it.
//
// One process-wide instance, made on first use and never destroyed. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <optional>
#include <vector>

#include "services/onboarding/coach_mark_id.h"

namespace tovrin::app {

class CoachMarkAnchor;
class CoachMarkController;
class CoachMarkOverlay;

class CoachMarkManager final : public QObject {
  Q_OBJECT

 public:
  static CoachMarkManager& instance();

  // Stores `anchor` for `id` unless another anchor is registered for it (the second one is
  // ignored while the first stays), then looks for a tip on the next event-loop turn.
  void registerCandidate(CoachMarkId id, CoachMarkAnchor* anchor);
  // Removes `anchor`'s registration of `id`; nothing when another anchor holds it. A tip of
  // `id` that shows goes without counting as seen.
  void unregisterCandidate(CoachMarkId id, const CoachMarkAnchor* anchor);
  // Looks for a tip to show now (with the earliest registered anchor that still exists).
  void retryPending();
  // The settings' "Replay": empties the seen marks (awaited; a failing store reaches the
  // caller), then looks for a tip at once.
  QCoro::Task<> replayTour();

  // The mark whose tip shows, and its overlay; none and null when no tip shows.
  std::optional<CoachMarkId> showingId() const { return showing_; }
  CoachMarkOverlay* overlay() const;
  // The anchor registered for `id`, or null.
  CoachMarkAnchor* registeredAnchor(CoachMarkId id) const;

  // The controller the tour asks; the process's by default. Tests give one of their own
  // (which must outlive its use) and put the process's back with `useController({})`.
  void useController(CoachMarkController* controller);

 signals:
  // A tip began to show; its overlay is `overlay()`.
  void tipShown(CoachMarkId id);
  // The tip of `id` was removed (dismissed, or its anchor went away).
  void tipRemoved(CoachMarkId id);

 private:
  struct Candidate {
    CoachMarkId id;
    const CoachMarkAnchor* key;  // identifies the registration, also while the anchor dies
    QPointer<CoachMarkAnchor> anchor;
  };

  CoachMarkManager() = default;
  CoachMarkController& controller() const;
  std::vector<Candidate>::const_iterator findCandidate(CoachMarkId id) const;
  bool isEligible(CoachMarkId id) const;
  void maybeShowNextSoon(CoachMarkAnchor* context);
  void maybeShowNext(const CoachMarkAnchor* context);
  void show(CoachMarkId id, CoachMarkAnchor* anchor);
  QCoro::Task<> dismiss(CoachMarkId id);
  void dismissOverlay();

  std::vector<Candidate> candidates_;  // in registration order, one per id
  std::optional<CoachMarkId> showing_;
  QPointer<CoachMarkOverlay> overlay_;
  // Counts the overlays made, so that a dying overlay can tell whether it is still the current
  // one without its pointer being turned back into an overlay's while it is destroyed.
  quint64 overlaysMade_ = 0;
  CoachMarkController* controller_ = nullptr;  // null: the process's
};

}  // namespace tovrin::app
