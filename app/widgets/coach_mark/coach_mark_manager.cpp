/*
 * Chooses and shows the tour's tips from a list of registered anchors. A registration, a retry or
 * a dismissal leads to maybeShowNext(), which walks the tour order and shows the first eligible
 * mark unless a tip is already up. showing_ is what blocks a second tip, so every way a tip can
 * end passes through dismissOverlay(), which clears it. Dismissal by the user also stores the mark
 * as seen and drops its candidate before the search goes on.
 */
#include "widgets/coach_mark/coach_mark_manager.h"

#include <QTimer>
#include <algorithm>

#include "services/diagnostics/diagnostics_log.h"
#include "services/onboarding/coach_mark_controller.h"
#include "services/onboarding/coach_mark_copy.h"
#include "shell/navigator.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/coach_mark/coach_mark_anchor.h"
#include "widgets/coach_mark/coach_mark_overlay.h"

namespace tovrin::app {

CoachMarkManager& CoachMarkManager::instance() {
  // Never destroyed: anchors may unregister from destructors that run at any time.
  static auto* manager = new CoachMarkManager;
  return *manager;
}

// The controller is not owned; null goes back to the process's own.
void CoachMarkManager::useController(CoachMarkController* controller) { controller_ = controller; }

CoachMarkController& CoachMarkManager::controller() const {
  return controller_ != nullptr ? *controller_ : CoachMarkController::instance();
}

std::vector<CoachMarkManager::Candidate>::const_iterator CoachMarkManager::findCandidate(CoachMarkId id) const {
  return std::find_if(candidates_.begin(), candidates_.end(), [id](const Candidate& c) { return c.id == id; });
}

CoachMarkOverlay* CoachMarkManager::overlay() const { return overlay_.data(); }

CoachMarkAnchor* CoachMarkManager::registeredAnchor(CoachMarkId id) const {
  const auto found = findCandidate(id);
  return found == candidates_.end() ? nullptr : found->anchor.data();
}

void CoachMarkManager::registerCandidate(CoachMarkId id, CoachMarkAnchor* anchor) {
  if (findCandidate(id) != candidates_.end()) return;
  candidates_.push_back({id, anchor, anchor});
  maybeShowNextSoon(anchor);
}

void CoachMarkManager::unregisterCandidate(CoachMarkId id, const CoachMarkAnchor* anchor) {
  const auto found = findCandidate(id);
  // An anchor that was ignored as a duplicate also unregisters, and must not remove the
  // registration of the one that holds the id.
  if (found == candidates_.end() || found->key != anchor) return;
  candidates_.erase(found);
  if (showing_ == id) dismissOverlay();
}

void CoachMarkManager::retryPending() {
  for (const Candidate& candidate : candidates_) {
    if (candidate.anchor) {
      // One call is enough: the anchor passed is only checked for null, and the search covers all
      // marks.
      maybeShowNext(candidate.anchor);
      return;
    }
  }
}

QCoro::Task<> CoachMarkManager::replayTour() {
  QCoro::Task<> resetting = controller().resetAll();
  co_await resetting;
  retryPending();
}

void CoachMarkManager::maybeShowNextSoon(CoachMarkAnchor* context) {
  // With the anchor as context, the timer's call is dropped if the anchor is destroyed first.
  QTimer::singleShot(0, context, [this, context] { maybeShowNext(context); });
}

bool CoachMarkManager::isEligible(CoachMarkId id) const {
  // Before loading, the seen state is not known, so no mark is eligible.
  if (!controller().loaded() || controller().isSeen(id)) return false;
  const CoachMarkAnchor* anchor = registeredAnchor(id);
  return anchor != nullptr && anchor->isOnTop();
}

void CoachMarkManager::maybeShowNext(const CoachMarkAnchor* context) {
  if (showing_ || context == nullptr) return;
  for (const CoachMarkId id : kCoachMarksInTourOrder) {
    if (isEligible(id)) {
      show(id, registeredAnchor(id));
      return;
    }
  }
}

void CoachMarkManager::show(CoachMarkId id, CoachMarkAnchor* anchor) {
  const auto texts = currentLocalizations().catalogue();
  const CoachMarkCopy copy = coachMarkCopyFor(*texts).at(id);
  // Set before the overlay is built, so that a search started meanwhile finds the place taken.
  showing_ = id;
  overlay_ = new CoachMarkOverlay(anchor, copy, anchor->navigator());
  connect(overlay_, &CoachMarkOverlay::dismissRequested, this, [this, id] { detach(dismiss(id)); });
  // Destroyed with its navigator before the anchor unregistered: the tip must not stay
  // "showing" without an overlay, or no other tip could ever show.
  connect(overlay_, &QObject::destroyed, this, [this, made = ++overlaysMade_] {
    // Example: overlay 1 is dismissed and overlay 2 shows before 1 is deleted. When 1 dies, its
    // `made` is 1 but the count is 2, so tip 2 stays. If 2 dies with its navigator, the numbers
    // match and the tip is cleared.
    if (!showing_ || (!overlay_.isNull() && overlaysMade_ != made)) return;  // a later tip's overlay
    overlay_ = nullptr;                                                      // dying: nothing may be done to it
    dismissOverlay();
  });
  emit tipShown(id);
}

QCoro::Task<> CoachMarkManager::dismiss(CoachMarkId id) {
  if (showing_ != id) co_return;  // already gone with its anchor
  // The tip goes before the store is awaited, so a slow store does not keep it on screen.
  dismissOverlay();
  try {
    QCoro::Task<> storing = controller().markSeen(id);
    co_await storing;
  } catch (const std::exception& error) {
    // The mark stays seen for this run; the tour goes on.
    DiagnosticsLog::instance().error(QStringLiteral("coach_mark_store_failed"), error,
                                     {{QStringLiteral("mark"), coachMarkName(id)}}, QStringLiteral("warn"));
  }
  // Looked up only after the await, since anchors may have come or gone during it.
  const auto found = findCandidate(id);
  QPointer<CoachMarkAnchor> removed;
  if (found != candidates_.end()) {
    removed = found->anchor;
    // The anchor is not told and still counts itself as registered, so it comes back as a
    // candidate only after it has unregistered, for instance by being hidden, and is shown again.
    candidates_.erase(found);
  }
  if (removed) {
    maybeShowNext(removed);
  } else {
    retryPending();
  }
}

void CoachMarkManager::dismissOverlay() {
  const std::optional<CoachMarkId> removed = showing_;
  // Cleared first, with the id kept aside, so that anything called from here on already sees no
  // tip showing.
  showing_.reset();
  if (overlay_) {
    overlay_->release();
    overlay_->hide();
    // Deleted later because this can run inside the overlay's own dismissRequested signal.
    overlay_->deleteLater();
  }
  overlay_ = nullptr;
  if (removed) emit tipRemoved(*removed);
}

}  // namespace tovrin::app
