// The review state's marks: single marks, keep only this, a group's suggestion, accept all,
// batch marks of the selection and undo.
//
// Frame of every storing operation: busy from its call; it waits until every operation
// called before it has ended; the stores run, each awaited in turn; then the local marks
// change in one step; an error is shown; busy ends. A bulk change that fails part-way
// applies locally every mark that was stored before showing the error, so the local marks
// always equal the index's. Operations never overlap: two stores in flight at once may
// complete in either order, which would leave the index with the older mark and the
// pending deletions out of the order they were marked in.
#include <QSet>

#include "screens/review/batch_mark_summary.h"
#include "screens/review/review_state.h"
#include "services/deletion/kept_others.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

// No action stays no text, which is how a mark is cleared in the store.
std::optional<std::string> decisionText(std::optional<PhotoAction> action) {
  if (!action) return std::nullopt;
  return enumerationName(*action).toStdString();
}

usage::DecisionKind decisionKind(PhotoAction action) {
  return action == PhotoAction::keep ? usage::DecisionKind::keep : usage::DecisionKind::delete_;
}

}  // namespace

// Stores the marks one after another and stops at the first failure. `stored` is then the length
// of the stored front part: if the third of 5 marks throws, it is 2 and marks 0 and 1 are in the
// index. It works on its arguments alone, so a bulk store can run to its end after the review
// state is gone.
QCoro::Task<ReviewState::StoreOutcome> ReviewState::storeMarks(ReviewServices services, std::vector<Mark> marks,
                                                               std::optional<usage::DecisionSource> countAs) {
  StoreOutcome outcome;
  for (const Mark& mark : marks) {
    try {
      auto storing = services.library.setDecision(mark.photo.id, decisionText(mark.action));
      co_await storing;
    } catch (...) {
      // Kept in the outcome instead of thrown on, because the caller also needs the number of
      // marks stored before it.
      outcome.error = std::current_exception();
      co_return outcome;
    }
    // Counted only after the store succeeded, and not for a cleared mark.
    if (countAs && mark.action) services.usage.count(usage::decisionCounter(*countAs, decisionKind(*mark.action)));
    ++outcome.stored;
  }
  co_return outcome;
}

// Applies the first `count` marks, the part storeMarks reported as stored, and signals one change
// for all of them. Photos marked this way leave the selection; those whose store failed stay
// selected.
void ReviewState::applyMarks(const std::vector<Mark>& marks, std::size_t count) {
  for (std::size_t i = 0; i < count && i < marks.size(); ++i) {
    decisions_.assign(marks[i].photo.id, marks[i].action);
    selection_.remove(marks[i].photo.id);
  }
  changed();
}

QCoro::Task<> ReviewState::inStoreTurn(std::function<QCoro::Task<>()> operation) {
  QPointer<ReviewState> self(this);
  // This copy keeps the lock alive while the operation waits or runs, even if the review state is
  // destroyed meanwhile.
  const std::shared_ptr<TrashIndexLock> turns = storeTurns_;
  beginBusy();
  auto running = turns->run([operation = std::move(operation)](const TrashIndexLock::Holder&) { return operation(); });
  co_await running;
  if (!isGone(self)) self->endBusy();
}

QCoro::Task<> ReviewState::storeOne(Mark mark, std::optional<usage::DecisionSource> countAs) {
  // Captures a QPointer and copies, not `this`, since the operation may start long after the call,
  // when the state no longer exists.
  auto storing = inStoreTurn([self = QPointer<ReviewState>(this), services = services_, mark = std::move(mark),
                              countAs] { return storeOneNow(self, services, mark, countAs); });
  co_await storing;
}

// Takes everything by value: the coroutine keeps its own copies across the await and does not
// depend on the closure that started it.
QCoro::Task<> ReviewState::storeOneNow(QPointer<ReviewState> self, ReviewServices services, Mark mark,
                                       std::optional<usage::DecisionSource> countAs) {
  std::vector<Mark> marks{std::move(mark)};
  auto storing = storeMarks(services, marks, countAs);
  const StoreOutcome outcome = co_await storing;
  // Reported before the check below, so a failed store is passed on even when the review has gone.
  if (outcome.error) reportError(self, services, outcome.error);
  if (isGone(self)) co_return;
  self->applyMarks(marks, outcome.stored);
}

QCoro::Task<> ReviewState::setDecision(bridge::PhotoDto photo, PhotoAction action, usage::DecisionSource source) {
  // A delete does not replace a keep: the call ends without storing, counting or showing anything.
  // The keep has to be cleared first, which performAction does when keep is pressed again.
  if (action == PhotoAction::delete_ && decisions_.holds(photo.id, PhotoAction::keep)) co_return;
  auto storing = storeOne({std::move(photo), action}, source);
  co_await storing;
}

QCoro::Task<> ReviewState::performAction(bridge::PhotoDto photo, PhotoAction action, usage::DecisionSource source) {
  if (!decisions_.holds(photo.id, action)) {
    auto marking = setDecision(std::move(photo), action, source);
    co_await marking;
    co_return;
  }
  // The same button again clears the mark; no decision is counted.
  auto clearing = storeOne({std::move(photo), std::nullopt}, std::nullopt);
  co_await clearing;
}

QCoro::Task<> ReviewState::storeBulk(std::vector<Mark> marks, std::optional<usage::DecisionSource> countAs,
                                     DecisionSnapshot snapshot, QString undoMessage) {
  // The snapshot was taken by the caller before this point, so it holds the marks from before any
  // of these stores.
  auto storing = inStoreTurn([self = QPointer<ReviewState>(this), services = services_, marks = std::move(marks),
                              countAs, snapshot = std::move(snapshot), undoMessage = std::move(undoMessage)] {
    return storeBulkNow(self, services, marks, countAs, snapshot, undoMessage);
  });
  co_await storing;
}

QCoro::Task<> ReviewState::storeBulkNow(QPointer<ReviewState> self, ReviewServices services, std::vector<Mark> marks,
                                        std::optional<usage::DecisionSource> countAs, DecisionSnapshot snapshot,
                                        QString undoMessage) {
  auto storing = storeMarks(services, marks, countAs);
  const StoreOutcome outcome = co_await storing;
  if (isGone(self)) {
    if (outcome.error) reportError(self, services, outcome.error);
    co_return;
  }
  // The stored marks are applied before the error is shown, so after 2 of 5 stores the screen
  // already has those 2 when the message appears.
  self->applyMarks(marks, outcome.stored);
  if (outcome.error) reportError(self, services, outcome.error);
  // Replaces an error message: its Undo restores the marks from before the change.
  self->showUndoSnackBar(undoMessage, std::move(snapshot));
}

// Marks the keeper as keep and the other visible members for deletion, leaving alone those already
// kept. With keeper A, B already kept, C unmarked and D hidden, the stores are A keep and C
// delete. Returns how many visible kept photos were left alone, which also selects the message.
QCoro::Task<int> ReviewState::applyGroupKeeper(bridge::GroupDto group, bridge::PhotoDto keeper,
                                               usage::DecisionSource source) {
  int leftAlone = 0;
  for (const bridge::PhotoDto& kept : keptOthersInGroup(group, keeper, decisions_.byId())) {
    if (lists_.isVisible(kept.id)) ++leftAlone;
  }
  std::vector<Mark> marks;
  std::vector<bridge::PhotoDto> targets;
  for (const bridge::PhotoDto& member : group.photos) {
    if (!lists_.isVisible(member.id)) continue;
    const bool isKeeper = member.id == keeper.id;
    if (!isKeeper && decisions_.holds(member.id, PhotoAction::keep)) continue;
    // Targets and marks are filled together, so Undo restores just the photos this change touches.
    targets.push_back(member);
    marks.push_back({member, isKeeper ? PhotoAction::keep : PhotoAction::delete_});
  }
  const auto texts = currentLocalizations().catalogue();
  const QString message = leftAlone > 0 ? catalogueText(texts->reviewScreenKeepOnlyThisLeftKept(leftAlone))
                                        : catalogueText(texts->reviewScreenGroupKeeperMarked(1));
  auto storing = storeBulk(std::move(marks), source, captureDecisions(targets), message);
  co_await storing;
  co_return leftAlone;
}

QCoro::Task<> ReviewState::acceptGroupSuggestion(bridge::GroupDto group, std::vector<bridge::PhotoDto> keepers) {
  // The ids go into a set so that one pass over the group can settle each member. Hidden members
  // get neither a mark nor an entry in the undo snapshot.
  QSet<std::int64_t> keeperIds;
  for (const bridge::PhotoDto& keeper : keepers) keeperIds.insert(keeper.id);
  std::vector<Mark> marks;
  std::vector<bridge::PhotoDto> targets;
  for (const bridge::PhotoDto& member : group.photos) {
    if (!lists_.isVisible(member.id)) continue;
    targets.push_back(member);
    marks.push_back({member, keeperIds.contains(member.id) ? PhotoAction::keep : PhotoAction::delete_});
  }
  const auto texts = currentLocalizations().catalogue();
  const QString message =
      catalogueText(texts->reviewScreenGroupKeeperMarked(static_cast<std::int64_t>(keepers.size())));
  auto storing = storeBulk(std::move(marks), usage::DecisionSource::grid, captureDecisions(targets), message);
  co_await storing;
}

// Without a tab the suggestions come from all groups minus the hidden photos, plus the two flat
// lists. Both of those tabs must exist in `lists_`, because their photo lists are passed by
// address.
SuggestionTargets ReviewState::suggestionTargets(const ReviewTab* scopedToTab) const {
  if (scopedToTab != nullptr) return suggestionsForTab(*scopedToTab, decisions_);
  const ReviewTab* screenshots = lists_.tab(ReviewTabKind::screenshots);
  const ReviewTab* lowQuality = lists_.tab(ReviewTabKind::lowQuality);
  return suggestionsEverywhere(summary().groups, hiddenIds(), {&screenshots->flatPhotos, &lowQuality->flatPhotos},
                               decisions_);
}

QCoro::Task<> ReviewState::acceptAllSuggestions() {
  if (!isShown()) co_return;
  const auto texts = currentLocalizations().catalogue();
  SuggestionTargets everywhere = suggestionTargets();
  if (everywhere.isEmpty()) {
    if (isShown()) prompts_->showMessage(catalogueText(texts->reviewScreenNothingNewToMark()));
    co_return;
  }
  // This points into the tab list, which may change while the question is open, so it is used only
  // up to the offer and not after the await.
  const ReviewTab* tab = nullptr;
  for (const ReviewTab& candidate : tabs()) {
    if (candidate.tabIndex == selectedTab_) tab = &candidate;
  }
  SuggestionTargets inTab = tab ? suggestionTargets(tab) : SuggestionTargets();
  AcceptAllOffer offer;
  if (tab) offer.tabName = tab->name;
  offer.tabKeeps = inTab.count(PhotoAction::keep);
  offer.tabDeletes = inTab.count(PhotoAction::delete_);
  offer.allKeeps = everywhere.count(PhotoAction::keep);
  offer.allDeletes = everywhere.count(PhotoAction::delete_);

  QPointer<ReviewState> self(this);
  auto asking = prompts_->chooseAcceptAllScope(offer);
  const std::optional<AcceptAllScope> scope = co_await asking;
  if (!scope || isGone(self)) co_return;
  // Both sets were worked out before the question, so the marks stored match the numbers the offer
  // showed.
  const SuggestionTargets& chosen = *scope == AcceptAllScope::currentTab ? inTab : everywhere;
  // The current tab may have no suggestions although others do, for example 0 in the tab and 12
  // everywhere.
  if (chosen.isEmpty()) co_return;

  services_.usage.count(usage::UsageCounter::acceptAllUsed);
  services_.usage.range(usage::UsageBucket::decisionAcceptAll, static_cast<std::int64_t>(chosen.size()));
  std::vector<Mark> marks;
  std::vector<bridge::PhotoDto> photos;
  for (const SuggestionTargets::Target& target : chosen.targets()) {
    photos.push_back(target.photo);
    marks.push_back({target.photo, target.action});
  }
  const QString message = catalogueText(texts->reviewScreenAcceptAllUndoMessage(
      texts->reviewScreenKeepCount(chosen.count(PhotoAction::keep)),
      texts->reviewScreenPendingDeleteCount(chosen.count(PhotoAction::delete_))));
  // No source is passed, so the photos are not counted one by one: accepting 12 suggestions counts
  // as one use and one range value of 12.
  auto storing = storeBulk(std::move(marks), std::nullopt, captureDecisions(photos), message);
  co_await storing;
}

QCoro::Task<> ReviewState::applyToSelection(PhotoAction action) {
  // The photos are copied out first, because each stored mark removes its photo from the selection
  // being walked. Ids without a known photo are passed over.
  std::vector<bridge::PhotoDto> photos;
  for (const std::int64_t id : selection_.idsInOrder()) {
    if (const bridge::PhotoDto* photo = photosById_.value(id)) photos.push_back(*photo);
  }
  QPointer<ReviewState> self(this);
  std::int64_t marked = 0;
  std::int64_t skippedKept = 0;
  for (const bridge::PhotoDto& photo : photos) {
    if (action == PhotoAction::delete_ && decisions_.holds(photo.id, PhotoAction::keep)) ++skippedKept;
    // Each photo is a store operation of its own, with its own turn. A failed store is reported
    // there and does not throw, so the loop goes on with the next photo.
    auto marking = setDecision(photo, action);
    co_await marking;
    if (isGone(self)) co_return;
    // Read back from the local marks, so a failed store is not counted as new. Of 5 unmarked or
    // kept photos with 1 kept and 1 failing, the summary gets 3 marked and 1 skipped.
    if (action == PhotoAction::delete_ && decisions_.holds(photo.id, PhotoAction::delete_)) ++marked;
  }
  if (action != PhotoAction::delete_) co_return;
  const auto texts = currentLocalizations().catalogue();
  prompts_->showMessage(batchMarkSummary(*texts, marked, skippedKept), QStringLiteral("review.batchSnackbar"));
}

// Has to run before the marks are stored; afterwards it would capture the new marks and Undo would
// change nothing.
DecisionSnapshot ReviewState::captureDecisions(const std::vector<bridge::PhotoDto>& photos) const {
  return DecisionSnapshot::capture(photos, decisions_);
}

QCoro::Task<> ReviewState::restoreDecisions(DecisionSnapshot snapshot) {
  if (!isShown()) co_return;
  // Undo queues like any other store, so pressed during another operation it restores the old
  // marks after that one has ended.
  auto restoring = inStoreTurn([self = QPointer<ReviewState>(this), services = services_,
                                snapshot = std::move(snapshot)] { return restoreNow(self, services, snapshot); });
  co_await restoring;
}

// Stores and applies one entry at a time and stops at the first error. If the second of 3 fails,
// the first is restored both in the index and locally, and the other two keep their current marks.
QCoro::Task<> ReviewState::restoreNow(QPointer<ReviewState> self, ReviewServices services, DecisionSnapshot snapshot) {
  for (const DecisionSnapshot::Entry& entry : snapshot.entries) {
    if (isGone(self)) co_return;
    std::vector<Mark> marks{{entry.photo, entry.action}};
    auto storing = storeMarks(services, marks, std::nullopt);
    const StoreOutcome outcome = co_await storing;
    if (outcome.error) reportError(self, services, outcome.error);
    if (isGone(self) || outcome.error) co_return;
    self->applyMarks(marks, outcome.stored);
  }
}

}  // namespace tovrin::app
