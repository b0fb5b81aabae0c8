// Where the review screen leads: the swipe review and its chaining to the next tab, the
// settings (and applying them when a settings page closes over the review), the commit
// hand-over and the grouping sheet.
#include <QShowEvent>

#include "screens/review/grouping_sheet.h"
#include "screens/review/review_screen.h"
#include "screens/review/review_tab_bar.h"
#include "screens/review/review_title_bar.h"
#include "shell/mounted_guard.h"
#include "shell/navigator.h"
#include "utils/detached_task.h"

namespace tovrin::app {

namespace {

const QString kSettingsRoute = QStringLiteral("/settings");
const QString kErrorWhere = QStringLiteral("review");

// The swipe review's callbacks reach the state only while it lives.
QCoro::Task<> decideOn(QPointer<ReviewState> state, bridge::PhotoDto photo, PhotoAction action) {
  // The guarded pointer is a by-value parameter, so it lives in this coroutine's frame and does
  // not depend on the callback that passed it.
  if (!state) co_return;
  auto deciding = state->performAction(std::move(photo), action, usage::DecisionSource::swipe);
  co_await deciding;
}

QCoro::Task<int> keepOnlyThisOn(QPointer<ReviewState> state, bridge::GroupDto group, bridge::PhotoDto keeper) {
  if (!state) co_return 0;
  auto keeping = state->applyGroupKeeper(std::move(group), std::move(keeper), usage::DecisionSource::swipe);
  const int leftAlone = co_await keeping;
  co_return leftAlone;
}

QCoro::Task<> restoreOn(QPointer<ReviewState> state, DecisionSnapshot snapshot) {
  if (!state) co_return;
  auto restoring = state->restoreDecisions(std::move(snapshot));
  co_await restoring;
}

// The first photo of `tab` without a mark: its groups' members in order, or its photos.
std::optional<std::int64_t> firstUndecided(const ReviewTab& tab, const DecisionMap& decisions) {
  // With groups (4, 7) and (9, 12) and marks on 4 and 7, this gives 9. A tab whose photos are all
  // marked, or that has none, gives nullopt.
  for (const bridge::GroupDto& group : tab.groups) {
    for (const bridge::PhotoDto& photo : group.photos) {
      if (!decisions.contains(photo.id)) return photo.id;
    }
  }
  for (const bridge::PhotoDto& photo : tab.flatPhotos) {
    if (!decisions.contains(photo.id)) return photo.id;
  }
  return std::nullopt;
}

}  // namespace

// ---- Swipe review -----------------------------------------------------------------------------

SwipeReviewRequest ReviewScreen::swipeRequest(const ReviewTab& tab, std::int64_t startPhotoId) const {
  const QPointer<ReviewState> state(state_.get());
  SwipeReviewRequest request;
  request.tabName = tab.name;
  // `groups` is set even for a group tab that holds no groups, so a set value tells the group form
  // from the flat one.
  if (tab.isGroupTab()) {
    request.groups = tab.groups;
  } else {
    request.flatPhotos = tab.flatPhotos;
  }
  request.startPhotoId = startPhotoId;
  request.decisionOf = [state](std::int64_t photoId) -> std::optional<PhotoAction> {
    if (!state) return std::nullopt;
    return state->decisions().value(photoId);
  };
  // These lambdas are plain functions that start a coroutine. A coroutine lambda would read its
  // captures from the closure, which must then outlive every suspension; here the helper's frame
  // holds its own copy of the pointer.
  request.decide = [state](bridge::PhotoDto photo, PhotoAction action) {
    return decideOn(state, std::move(photo), action);
  };
  request.keepOnlyThis = [state](bridge::GroupDto group, bridge::PhotoDto keeper) {
    return keepOnlyThisOn(state, std::move(group), std::move(keeper));
  };
  request.captureDecisions = [state](const std::vector<bridge::PhotoDto>& photos) {
    return state ? state->captureDecisions(photos) : DecisionSnapshot{};
  };
  request.restoreDecisions = [state](DecisionSnapshot snapshot) { return restoreOn(state, std::move(snapshot)); };
  // Index and name are set together or not at all. They are worked out once, when the request is
  // built, so marks made during the swipe review do not change them.
  if (const std::optional<int> next = state_->nextTabWithUndecided(tab.tabIndex)) {
    request.nextTabIndex = *next;
    request.nextTabName = state_->tabs().at(static_cast<std::size_t>(*next)).name;
  }
  request.isBursts = tab.kind == ReviewTabKind::bursts;
  return request;
}

// Each pass of the loop shows one tab's swipe review and waits for it to close. A result holding a
// tab index leads to another pass; no result ends the chain.
QCoro::Task<> ReviewScreen::openSwipeReview(std::int64_t photoId, ReviewTabKind kind) {
  Navigator* navigator = Navigator::of(this);
  if (!slots_.swipeReviewPage || navigator == nullptr) co_return;
  const MountedGuard mounted(this);
  std::int64_t startPhotoId = photoId;
  const ReviewTab* tab = state_->lists().tab(kind);
  while (tab != nullptr) {
    services_.usage().count(usage::UsageCounter::swipeReviewOpened);
    auto pushing = navigator->push<SwipeReviewResult>(slots_.swipeReviewPage(swipeRequest(*tab, startPhotoId)));
    const std::optional<SwipeReviewResult> result = co_await pushing;
    // The screen may have been destroyed during the wait, so this check comes before any member is
    // used.
    if (!mounted) co_return;
    refresh();
    if (!result) co_return;

    services_.usage().count(usage::UsageCounter::swipeChainedToNextTab);
    const std::vector<ReviewTab>& tabs = state_->tabs();
    // The index was computed before the page opened, so it is checked against the tabs as they are
    // now: with three tabs, 0 to 2 pass and 3 ends the chain.
    if (result->nextTabIndex < 0 || result->nextTabIndex >= static_cast<int>(tabs.size())) co_return;
    const ReviewTab& next = tabs[static_cast<std::size_t>(result->nextTabIndex)];
    titleBar_->tabBar()->slideTo(next.tabIndex);
    state_->selectTab(next.tabIndex);
    const std::optional<std::int64_t> undecided = firstUndecided(next, state_->decisions());
    if (!undecided) co_return;  // the tab bar moved; nothing is left to review there
    startPhotoId = *undecided;
    // `tab` is read only to build the request before the next wait. After that wait it is set
    // again before it is read, so the loop does not rely on the old pointer once a page has
    // closed.
    tab = &next;
  }
}

// ---- Settings ---------------------------------------------------------------------------------

QCoro::Task<> ReviewScreen::openSettings() {
  Navigator* navigator = Navigator::of(this);
  if (navigator == nullptr || !navigator->hasRoute(kSettingsRoute)) co_return;
  // The settings are applied by onStackChanged when the page closes, as for one the menu
  // opened.
  auto pushing = navigator->pushNamed(kSettingsRoute);
  co_await pushing;
}

// The navigator is looked up on show, since the screen is built before it is pushed. Later shows
// repeat the lookup harmlessly.
void ReviewScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  followNavigator();
}

void ReviewScreen::followNavigator() {
  Navigator* navigator = Navigator::of(this);
  // Returning for a navigator already followed prevents a second connection, which would run
  // onStackChanged twice for each change.
  if (navigator == nullptr || navigator == navigator_) return;
  if (navigator_) disconnect(navigator_, nullptr, this, nullptr);
  navigator_ = navigator;
  connect(navigator, &Navigator::stackChanged, this, &ReviewScreen::onStackChanged);
}

// Opening settings puts another page on top and sets the flag; closing it brings this screen back
// on top, which clears the flag and reloads. A page with another route leaves the flag as it is,
// so a swipe review closing alone reloads nothing, while a page stacked over the settings does not
// lose the pending reload.
void ReviewScreen::onStackChanged() {
  if (!navigator_ || !navigator_->isMounted(this)) return;
  const QWidget* top = navigator_->topPage();
  if (top != this) {
    if (Navigator::routeOf(top) == kSettingsRoute) settingsAbove_ = true;
    return;
  }
  if (!settingsAbove_) return;
  // Cleared before the reload starts, so a further stack change while it loads does not start a
  // second one.
  settingsAbove_ = false;
  detach(reloadSettings());
}

QCoro::Task<> ReviewScreen::reloadSettings() {
  const MountedGuard mounted(this);
  // The failure is kept so that the mounted check runs before it is reported; an error that
  // arrives after the screen has gone is dropped without touching the services or the prompts.
  std::exception_ptr failure;
  try {
    auto loading = services_.settings().load();
    AppSettings settings = co_await loading;
    if (!mounted) co_return;
    state_->applySettings(std::move(settings));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure || !mounted) co_return;
  try {
    // Thrown again only to get back the typed exception that friendlyError takes.
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    showMessage(services_.diagnostics().friendlyError(kErrorWhere, error), {});
  }
}

// ---- Commit hand-over and the grouping sheet ---------------------------------------------------

QCoro::Task<> ReviewScreen::reviewAndCommit() {
  // The bar's button is disabled while busy; a press queued before that still waits.
  if (!commitFlow_ || state_->busy()) co_return;
  // Nothing of the screen is used after this wait, so no mounted check is needed here; the same
  // holds for the two tasks below.
  auto opening = commitFlow_->openCommitScreen();
  co_await opening;
}

QCoro::Task<> ReviewScreen::clearPendingDeletes() {
  if (!commitFlow_ || state_->busy()) co_return;
  auto clearing = commitFlow_->clearAllPendingDeletes();
  co_await clearing;
}

QCoro::Task<> ReviewScreen::openGroupingSheetHere() {
  auto opening = openGroupingSheet(this, *state_);
  co_await opening;
}

}  // namespace tovrin::app
