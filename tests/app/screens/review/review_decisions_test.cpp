// The review's marks over a fake index that records every store and fails the n-th: single
// marks and their toggles, keep only this, a group's suggestion, accept all and its rule,
// batch marks of the selection, undo, the pending list's order (also when the library answers
// stores out of order), the commit's hooks, and errors met after the screen closed.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <nlohmann/json.hpp>

#include "app/screens/review/review_state_fixture.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/system/app_support_root.h"

namespace tovrin::testing {
namespace {

using app::AcceptAllScope;
using app::PhotoAction;
using app::usage::DecisionSource;
using app::usage::UsageCounter;
using Marks = std::map<std::int64_t, std::string>;

// Five similar photos, 1 the suggested keeper; 3 and 4 marked keep by the user.
bridge::ScanSummaryDto fiveInAGroup() {
  bridge::ScanSummaryDto summary;
  // With 1 as keeper, 2 and 5 are the photos free to be marked delete, while the keeps on 3 and 4
  // show whether an operation spares or overrides the user's marks.
  summary.groups = {similarGroup(10, {photo(1, {.keeper = true}), photo(2), photo(3, {.decision = "keep"}),
                                      photo(4, {.decision = "keep"}), photo(5)})};
  return summary;
}

TEST_F(ReviewStateTest, MarksReadFromTheSummaryLaterRecordsWinning) {
  bridge::ScanSummaryDto summary;
  // Photo 1 is kept here but comes again without a mark in ungrouped, which clears it. Photo 2 is
  // delete here and keep among the screenshots, so keep wins. The "maybe" of photo 4 is no known
  // mark and is dropped, which leaves only 2.
  summary.groups = {exactGroup(1, {photo(1, {.decision = "keep"}), photo(2, {.decision = "delete"}), photo(3)})};
  summary.screenshots = {photo(4, {.decision = "maybe"}), photo(2, {.decision = "keep"})};
  summary.ungrouped = {photo(1)};
  auto state = open(summary);
  EXPECT_EQ(marksOf(state->decisions()), (Marks{{2, "keep"}}));
}

TEST_F(ReviewStateTest, SingleMarksAndTheirToggles) {
  const struct {
    const char* name;
    std::optional<std::string> before;
    bool toggle;  // the buttons (performAction) rather than setDecision
    PhotoAction action;
    DecisionSource source;
    // An element without a value is a store that clears the mark; an empty list means that the
    // library was not called at all. The cases differ in just this: keep again stores a clearing,
    // delete on a kept photo stores nothing.
    std::vector<std::optional<std::string>> stored;
    std::optional<std::string> after;
    // Only setting a mark counts. Clearing one stores something but leaves the counters alone.
    std::vector<UsageCounter> counted;
  } cases[] = {
      {"keep an undecided photo",
       std::nullopt,
       true,
       PhotoAction::keep,
       DecisionSource::grid,
       {"keep"},
       "keep",
       {UsageCounter::decisionGridKeep}},
      {"delete from the swipe review",
       std::nullopt,
       true,
       PhotoAction::delete_,
       DecisionSource::swipe,
       {"delete"},
       "delete",
       {UsageCounter::decisionSwipeDelete}},
      {"keep again clears", "keep", true, PhotoAction::keep, DecisionSource::grid, {std::nullopt}, std::nullopt, {}},
      {"delete again clears",
       "delete",
       true,
       PhotoAction::delete_,
       DecisionSource::grid,
       {std::nullopt},
       std::nullopt,
       {}},
      {"delete on a kept photo does nothing", "keep", true, PhotoAction::delete_, DecisionSource::grid, {}, "keep", {}},
      {"setDecision delete on a kept photo does nothing",
       "keep",
       false,
       PhotoAction::delete_,
       DecisionSource::grid,
       {},
       "keep",
       {}},
      {"keep on a photo marked delete",
       "delete",
       true,
       PhotoAction::keep,
       DecisionSource::grid,
       {"keep"},
       "keep",
       {UsageCounter::decisionGridKeep}},
  };
  for (const auto& c : cases) {
    // The stores and the usage counts add up in the fakes, so each case needs fresh ones for its
    // exact comparisons.
    renewServices();
    bridge::ScanSummaryDto summary;
    summary.ungrouped = {photo(7, {.decision = c.before}), photo(8)};
    auto state = open(summary);
    // Selected before marking, so the check below can tell whether the operation took the photo
    // out of the selection. A refused delete stores nothing and leaves it selected.
    state->toggleSelected(photo(7), true);
    auto marking = c.toggle ? state->performAction(photo(7), c.action, c.source)
                            : state->setDecision(photo(7), c.action, c.source);
    awaitTask(std::move(marking));

    std::vector<std::optional<std::string>> stored;
    for (const auto& store : library().stores) stored.push_back(store.decision);
    EXPECT_EQ(stored, c.stored) << c.name;
    const auto marks = marksOf(state->decisions());
    const auto mark = marks.find(7);
    EXPECT_EQ(mark == marks.end() ? std::nullopt : std::optional(mark->second), c.after) << c.name;
    EXPECT_EQ(services().usageFake.counted, c.counted) << c.name;
    EXPECT_EQ(state->isSelected(7), c.stored.empty()) << c.name << ": a stored photo leaves the selection";
    EXPECT_FALSE(state->busy()) << c.name;
  }
}

TEST_F(ReviewStateTest, AFailedStoreKeepsTheMarkAndShowsTheError) {
  bridge::ScanSummaryDto summary;
  summary.ungrouped = {photo(7)};
  auto state = open(summary);
  // Counts from 1, so the very first store fails.
  library().failStore = 1;
  library().failureText = "socket closed";
  awaitTask(state->performAction(photo(7), PhotoAction::delete_));
  // The local mark may change only after the library has stored it. The failed photo therefore
  // stays undecided, nothing is counted, and busy must still end or the screen would stay blocked.
  EXPECT_FALSE(state->decisions().contains(7));
  // The user sees a general text, while the library's own words go to the diagnostics with the
  // place in front.
  EXPECT_EQ(prompts.lastText(), QStringLiteral("Something went wrong. Please try again."));
  EXPECT_EQ(services().diagnosticsFake.failures, QStringList{QStringLiteral("review: socket closed")});
  EXPECT_EQ(countOf(UsageCounter::decisionGridDelete), 0);
  EXPECT_FALSE(state->busy());
}

TEST_F(ReviewStateTest, KeepOnlyThisSparesOtherKeepsWhileTheGroupsSuggestionOverridesThem) {
  const QString leftTwo = QStringLiteral("Marked group keeper. 2 photos you marked Keep were left alone.");
  const QString marked = QStringLiteral("Marked group keeper.");
  const struct {
    const char* name;
    bool keepOnlyThis;
    std::vector<std::int64_t> stored;
    Marks after;
    QString message;
  } cases[] = {
      {"keep only 1", true, {1, 2}, {{1, "keep"}, {2, "delete"}, {3, "keep"}, {4, "keep"}}, leftTwo},
      {"the group's suggestion",
       false,
       {1, 2, 3, 4},
       {{1, "keep"}, {2, "delete"}, {3, "delete"}, {4, "delete"}},
       marked},
  };
  for (const auto& c : cases) {
    renewServices();
    auto summary = fiveInAGroup();
    auto state = open(summary);
    // Photo 5 is hidden in the state, but the group passed below still lists it, so the operations
    // themselves have to leave hidden photos out.
    state->hideCommitted(5);
    const bridge::GroupDto group = summary.groups[0];
    if (c.keepOnlyThis) {
      // The result is the number of photos spared because the user had marked them keep, here 3
      // and 4. The message names the same number.
      EXPECT_EQ(awaitTask(state->applyGroupKeeper(group, group.photos[0])), 2) << c.name;
    } else {
      awaitTask(state->acceptGroupSuggestion(group, {group.photos[0]}));
    }
    EXPECT_EQ(storedIds(), c.stored) << c.name << ": hidden 5 is never stored";
    EXPECT_EQ(marksOf(state->decisions()), c.after) << c.name;
    EXPECT_EQ(prompts.lastText(), c.message) << c.name;
    EXPECT_EQ(countOf(UsageCounter::decisionGridKeep), 1) << c.name;
    // One store of each operation is the keep of photo 1 and the others are deletes: 2 - 1 = 1 for
    // keep only this, 4 - 1 = 3 for the suggestion.
    EXPECT_EQ(countOf(UsageCounter::decisionGridDelete), static_cast<int>(c.stored.size()) - 1) << c.name;

    // Undo puts back every mark from before, undecided photos stored as none.
    prompts.undo();
    processPostedEvents();
    EXPECT_EQ(marksOf(state->decisions()), (Marks{{3, "keep"}, {4, "keep"}})) << c.name;
    EXPECT_EQ(indexMarks(), (Marks{{3, "keep"}, {4, "keep"}})) << c.name;
    EXPECT_EQ(countOf(UsageCounter::undo), 1) << c.name;
  }
}

// The failure of the 3rd of 5 stores: what was stored is applied, and the local marks
// equal the index's; the undo message then replaces the error.
TEST_F(ReviewStateTest, ABulkChangeFailingPartWayLeavesTheLocalMarksEqualToTheIndex) {
  enum class Bulk { keepOnlyThis, groupSuggestion, acceptAll };
  for (const Bulk bulk : {Bulk::keepOnlyThis, Bulk::groupSuggestion, Bulk::acceptAll}) {
    renewServices();
    bridge::ScanSummaryDto summary;
    summary.groups = {similarGroup(10, {photo(1, {.keeper = true}), photo(2), photo(3), photo(4), photo(5)})};
    auto state = open(summary);
    // Set after open and before the operation, so the count covers just the stores of the bulk
    // change. 1 keep and 2 delete succeed, and 3 fails.
    library().failStore = 3;
    const bridge::GroupDto group = summary.groups[0];
    if (bulk == Bulk::keepOnlyThis) awaitTask(state->applyGroupKeeper(group, group.photos[0]));
    if (bulk == Bulk::groupSuggestion) awaitTask(state->acceptGroupSuggestion(group, {group.photos[0]}));
    if (bulk == Bulk::acceptAll) {
      // Accept all asks for its scope first; without an answer here it would store nothing and
      // never reach the failure.
      prompts.acceptAllAnswer = AcceptAllScope::everywhere;
      awaitTask(state->acceptAllSuggestions());
    }
    const int name = static_cast<int>(bulk);
    // The failed attempt is recorded too, so 3 means that the operation stopped there and never
    // tried 4 and 5.
    EXPECT_EQ(library().stores.size(), 3u) << name;
    EXPECT_EQ(marksOf(state->decisions()), (Marks{{1, "keep"}, {2, "delete"}})) << name;
    EXPECT_EQ(marksOf(state->decisions()), indexMarks()) << name;
    EXPECT_EQ(services().diagnosticsFake.failures, QStringList{QStringLiteral("review: index write failed")}) << name;
    ASSERT_GE(prompts.messages.size(), 2u) << name;
    EXPECT_EQ(prompts.messages.back().objectName, QStringLiteral("undo")) << name;
    EXPECT_FALSE(state->busy()) << name;
  }
}

// Groups and lists exercising the accept-all rule.
bridge::ScanSummaryDto suggestionSummary() {
  bridge::ScanSummaryDto summary;
  summary.groups = {
      similarGroup(1, {photo(11, {.keeper = true}), photo(12), photo(13, {.decision = "keep"})}),
      exactGroup(2, {photo(21, {.keeper = true, .decision = "delete"}), photo(22, {.decision = "delete"})}),
      // Its keeper is committed below: no visible keeper.
      similarGroup(3, {photo(31, {.keeper = true}), photo(32), photo(33)}),
      // One member stays visible.
      similarGroup(4, {photo(41, {.keeper = true}), photo(42)}),
  };
  // Undecided screenshots and unusable photos are suggested for deletion, which makes 51 and 61
  // targets. The keep on 52 is respected, and an ungrouped photo such as 71 gets no suggestion.
  summary.screenshots = {photo(51), photo(52, {.decision = "keep"})};
  summary.unusable = {photo(61)};
  summary.ungrouped = {photo(71)};
  return summary;
}

TEST_F(ReviewStateTest, TheAcceptAllRuleEverywhereAndPerTab) {
  auto state = open(suggestionSummary());
  // Without its keeper 31, group 3 suggests nothing, so 32 and 33 are not deleted with no photo
  // kept in their place. Hiding 42 leaves 41 alone in group 4, and a group of one suggests nothing
  // either.
  state->hideCommitted(31);
  state->hideCommitted(42);
  using Kind = app::ReviewTabKind;
  using Expected = std::vector<std::pair<std::int64_t, PhotoAction>>;
  const struct {
    const char* name;
    std::optional<Kind> tab;
    Expected expected;
  } cases[] = {
      {"everywhere",
       std::nullopt,
       {{11, PhotoAction::keep},
        {12, PhotoAction::delete_},
        {21, PhotoAction::keep},
        {51, PhotoAction::delete_},
        {61, PhotoAction::delete_}}},
      {"exact tab", Kind::exactDuplicates, {{21, PhotoAction::keep}}},
      {"similar tab", Kind::similar, {{11, PhotoAction::keep}, {12, PhotoAction::delete_}}},
      {"screenshots tab", Kind::screenshots, {{51, PhotoAction::delete_}}},
      {"low-quality tab", Kind::lowQuality, {{61, PhotoAction::delete_}}},
      {"everything-else tab", Kind::everythingElse, {}},
  };
  for (const auto& c : cases) {
    // A null tab means the whole review. The per-tab results together make up the same five
    // targets as the everywhere case.
    const auto targets = state->suggestionTargets(c.tab ? state->lists().tab(*c.tab) : nullptr);
    Expected got;
    for (const auto& target : targets.targets()) got.push_back({target.photo.id, target.action});
    // The order is compared too: groups in the order of the summary, then screenshots, then
    // unusable photos. The stores of accept all follow the same order.
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(ReviewStateTest, AcceptAllAsksWhereThenStoresOnceCountedAndOffersUndo) {
  auto state = open(suggestionSummary());
  state->hideCommitted(31);
  state->hideCommitted(42);
  // The offer describes the selected tab beside the whole review, so the tab has to be chosen
  // before asking.
  state->selectTab(state->lists().tab(app::ReviewTabKind::similar)->tabIndex);

  prompts.acceptAllAnswer = std::nullopt;
  awaitTask(state->acceptAllSuggestions());
  ASSERT_TRUE(prompts.lastOffer);
  EXPECT_EQ(prompts.lastOffer->tabName, QStringLiteral("Similar"));
  using Counts = std::vector<std::int64_t>;
  // For the similar tab that is 11 to keep and 12 to delete. Everywhere it is 11 and 21 to keep,
  // and 12, 51 and 61 to delete.
  EXPECT_EQ((Counts{prompts.lastOffer->tabKeeps, prompts.lastOffer->tabDeletes, prompts.lastOffer->allKeeps,
                    prompts.lastOffer->allDeletes}),
            (Counts{1, 1, 2, 3}));
  EXPECT_TRUE(library().stores.empty()) << "dismissed";

  prompts.acceptAllAnswer = AcceptAllScope::everywhere;
  awaitTask(state->acceptAllSuggestions());
  EXPECT_EQ(storedIds(), (std::vector<std::int64_t>{11, 12, 21, 51, 61}));
  EXPECT_EQ(countOf(UsageCounter::acceptAllUsed), 1);
  // Accepting all is recorded as one entry holding the number of photos, 5, and not as five single
  // decisions, which is why the two grid counters stay at 0.
  EXPECT_EQ(services().usageFake.ranges.size(), 1u);
  EXPECT_EQ(services().usageFake.ranges[0].second, 5);
  EXPECT_EQ(countOf(UsageCounter::decisionGridKeep) + countOf(UsageCounter::decisionGridDelete), 0);
  EXPECT_EQ(prompts.lastText(), QStringLiteral("Marked 2 keeps and 3 pending deletes."));

  // Undo brings back every previous mark: 21 to delete, the others to undecided.
  prompts.undo();
  processPostedEvents();
  const Marks before{{13, "keep"}, {21, "delete"}, {22, "delete"}, {52, "keep"}};
  EXPECT_EQ(marksOf(state->decisions()), before);
  EXPECT_EQ(indexMarks(), before);

  // Once everything matches the suggestions: a message, no dialog.
  awaitTask(state->acceptAllSuggestions());
  prompts.acceptAllAsked = 0;
  awaitTask(state->acceptAllSuggestions());
  EXPECT_EQ(prompts.lastText(), QStringLiteral("Nothing new to mark. Everything already matches the suggestions."));
  EXPECT_EQ(prompts.acceptAllAsked, 0);
}

TEST_F(ReviewStateTest, ABatchRunsInSelectionOrderAndSkipsKeptPhotos) {
  bridge::ScanSummaryDto summary;
  summary.ungrouped = {photo(1), photo(2, {.decision = "keep"}), photo(3), photo(4)};
  auto state = open(summary);
  // The selection keeps the order of the clicks, 3, 2, 1, 99. Photo 3 is stored, 2 is skipped for
  // its keep, 1 is stored, and 99 has no photo behind it.
  for (const std::int64_t id : {3, 2, 1, 99}) state->toggleSelected(photo(id), true);
  awaitTask(state->applyToSelection(PhotoAction::delete_));
  EXPECT_EQ(storedIds(), (std::vector<std::int64_t>{3, 1})) << "99 is no photo of the summary";
  EXPECT_EQ(prompts.lastText(), QStringLiteral("Marked 2 photos for deletion. Skipped 1 photo marked Keep."));
  EXPECT_EQ(prompts.messages.back().objectName, QStringLiteral("review.batchSnackbar"));
  // Only stored photos leave the selection; the skipped 2 and the unknown 99 stay.
  EXPECT_EQ(state->selection().idsInOrder(), (std::vector<std::int64_t>{2, 99}));

  prompts.messages.clear();
  state->toggleSelected(photo(4), true);
  awaitTask(state->applyToSelection(PhotoAction::keep));
  EXPECT_EQ(state->decisions().value(4), PhotoAction::keep);
  EXPECT_TRUE(prompts.messages.empty()) << "a batch keep shows nothing";
}

TEST_F(ReviewStateTest, PendingDeletionsFollowTheOrderPhotosWereFirstMarked) {
  bridge::ScanSummaryDto summary;
  summary.ungrouped = {photo(1), photo(2), photo(3)};
  auto state = open(summary);
  for (const std::int64_t id : {2, 1, 3}) awaitTask(state->performAction(photo(id), PhotoAction::delete_));
  // Going from delete to keep changes the mark but not its place, so the order is still 2, 1, 3.
  // The second keep clears the mark and with it the place, and the new delete puts 2 at the end:
  // 1, 3, 2.
  awaitTask(state->performAction(photo(2), PhotoAction::keep));     // a re-mark keeps its place
  awaitTask(state->performAction(photo(2), PhotoAction::keep));     // cleared ...
  awaitTask(state->performAction(photo(2), PhotoAction::delete_));  // ... and marked again: last
  EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{1, 3, 2}));

  state->hideCommitted(1);
  EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{3, 2}));
  EXPECT_EQ(state->lists().tab(app::ReviewTabKind::everythingElse)->flatPhotos.size(), 2u);
  // An unhidden photo comes back at the end, not in the place it had before: 1 was first and is
  // now last.
  state->unhideAsPendingDelete(1);
  EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{3, 2, 1}));
  EXPECT_EQ(state->pendingDeleteCount(), 3);
}

// Operations started before the earlier ones ended, while the library answers whichever
// stores are waiting newest first: the index ends with the mark asked for last, and the
// pending deletions follow the order the photos were marked in.
TEST_F(ReviewStateTest, OverlappingOperationsStoreInTheOrderTheyWereAskedFor) {
  using Start = std::function<QCoro::Task<>(app::ReviewState&)>;
  // Makes an operation that can be started later on the state of each case. The inner lambda
  // copies id and source, because both parameters are gone by the time it runs.
  const auto mark = [](std::int64_t id, DecisionSource source) -> Start {
    return [=](app::ReviewState& state) { return state.performAction(photo(id), PhotoAction::delete_, source); };
  };
  struct Case {
    const char* name;
    std::vector<Start> operations;  // started in this order, none awaited before the next starts
    std::vector<std::int64_t> pending;
    Marks index;
  };
  bridge::ScanSummaryDto summary;
  summary.groups = {similarGroup(10, {photo(2, {.keeper = true}), photo(3)})};
  summary.ungrouped = {photo(1)};
  // Taken over an empty map, so it records photo 1 as undecided, and restoring it stores the
  // clearing of whatever mark came in between.
  const app::DecisionSnapshot before = app::DecisionSnapshot::capture({photo(1)}, app::DecisionMap());
  const std::vector<Case> cases{
      {"one in the grid, one in the swipe review",
       {mark(3, DecisionSource::grid), mark(1, DecisionSource::swipe)},
       {3, 1},
       {{1, "delete"}, {3, "delete"}}},
      {"a mark then its undo",
       {mark(1, DecisionSource::grid), [&](app::ReviewState& state) { return state.restoreDecisions(before); }},
       {},
       {}},
      {"a group's suggestion then a single mark",
       {[&](app::ReviewState& state) { return state.acceptGroupSuggestion(summary.groups[0], {photo(2)}); },
        mark(1, DecisionSource::swipe)},
       {3, 1},
       {{1, "delete"}, {2, "keep"}, {3, "delete"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renewServices();
    auto state = open(summary);
    // From here on each store waits at a gate of its own until the loop below opens it.
    library().holdEachStore = true;
    std::vector<QCoro::Task<>> running;
    // Each operation runs up to its first wait before the next one starts. The tasks are kept in
    // the vector so that the loop can ask whether they have finished.
    for (const Start& start : c.operations) running.push_back(start(*state));
    EXPECT_TRUE(state->busy());
    const auto allDone = [&] {
      return std::all_of(running.begin(), running.end(), [](const QCoro::Task<>& task) { return task.isReady(); });
    };
    // The limit turns operations that never end into a failed assertion below instead of a test
    // that hangs.
    for (int round = 0; round < 100 && !allDone(); ++round) {
      processPostedEvents();
      if (library().heldStores.empty()) continue;
      // Opening the newest gate first would expose operations that store side by side. With a mark
      // and its undo both waiting, the undo would land first and the mark would then overwrite it,
      // leaving "delete" in the index where nothing is expected.
      library().heldStores.back()->open();
      library().heldStores.pop_back();
    }
    ASSERT_TRUE(allDone());
    EXPECT_FALSE(state->busy());
    EXPECT_EQ(idsOf(state->pendingDeletePhotos()), c.pending);
    EXPECT_EQ(indexMarks(), c.index);
    EXPECT_EQ(marksOf(state->decisions()), c.index) << "the local marks equal the index's";
  }
}

// A commit hides its photos one by one: the state changes at once, but the views (which
// re-read lists over every photo) hear of it once at the end of the commit work, not once per
// photo. Outside commit work a hook is told at once.
TEST_F(ReviewStateTest, CommitHooksAreToldOnceAtTheEndOfCommitWork) {
  bridge::ScanSummaryDto summary;
  for (std::int64_t id = 1; id <= 6; ++id) summary.ungrouped.push_back(photo(id, {.decision = "delete"}));
  auto state = open(summary);
  state->beginCommitWork();
  EXPECT_TRUE(state->busy());
  // Connected after beginCommitWork, so the spy counts only what the hooks and the end of the work
  // announce.
  QSignalSpy told(state.get(), &app::ReviewState::revisionChanged);
  const int revisionBefore = state->revision();
  for (const std::int64_t id : {1, 2, 3, 4}) state->hideCommitted(id);
  state->unhideAsPendingDelete(2);
  EXPECT_EQ(told.size(), 0);
  // Four hides and one unhide make five changes, each raising the revision although no signal has
  // gone out yet.
  EXPECT_EQ(state->revision(), revisionBefore + 5) << "every change still counts";
  // The state itself is already up to date: 5 and 6 were never touched, and 2 returned at the end.
  // The same three are the ones still visible in the tab.
  EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{5, 6, 2}));
  EXPECT_EQ(state->lists().tab(app::ReviewTabKind::everythingElse)->flatPhotos.size(), 3u);

  state->endCommitWork();
  ASSERT_EQ(told.size(), 1);
  // The one signal carries the latest revision, so a view that compares numbers sees all five
  // changes as covered.
  EXPECT_EQ(told.back().at(0).toInt(), state->revision());
  EXPECT_FALSE(state->busy());

  state->hideCommitted(5);
  EXPECT_EQ(told.size(), 2) << "outside commit work a hook is told at once";
}

TEST_F(ReviewStateTest, AnErrorAfterTheScreenClosedIsLoggedAndCountedNotShown) {
  // The log must be ready first, since the test reads the error back from its file.
  awaitTask(app::DiagnosticsLog::instance().init());
  bridge::ScanSummaryDto summary;
  summary.ungrouped = {photo(1)};
  auto state = open(summary);
  Gate held;
  library().holdStores = &held;
  library().failStore = 1;
  // Runs until the store waits at the gate, so the operation is still under way when the state is
  // destroyed below. After that the coroutine may no longer touch the state.
  auto marking = state->performAction(photo(1), PhotoAction::delete_);
  EXPECT_TRUE(state->busy());
  state.reset();
  // Only now does the store fail, with no screen left to show the error.
  held.open();
  awaitTask(std::move(marking));
  processPostedEvents();
  EXPECT_EQ(countOf(UsageCounter::uiError), 1);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_TRUE(services().diagnosticsFake.failures.isEmpty());
  QFile log(app::AppSupportRoot::platformFolder() + QStringLiteral("/logs/tovrin.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The log holds one JSON object per line. The file may already have other entries, so only the
  // last line is read; trimming removes the final line break, which would otherwise give an empty
  // last element.
  const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
  const auto line = nlohmann::json::parse(lines.last().toStdString());
  EXPECT_EQ(line["ev"], "ui_error");
  EXPECT_EQ(line["lvl"], "error");
  EXPECT_EQ(line["f"]["where"], "review");
  EXPECT_EQ(line["f"]["unmounted"], true);
  EXPECT_EQ(line["f"]["error"], "index write failed");
}

TEST_F(ReviewStateTest, ClosingDuringAnUndoStopsAfterThePhotoInProgress) {
  auto summary = fiveInAGroup();
  auto state = open(summary);
  awaitTask(state->acceptGroupSuggestion(summary.groups[0], {summary.groups[0].photos[0]}));
  // The suggestion has just stored five marks. They are dropped so that the counts below cover
  // only the undo, which has the same five photos to put back.
  library().stores.clear();
  Gate held;
  library().holdStores = &held;
  prompts.undo();
  processPostedEvents();
  // The fake records a store when it is asked for, before the gate opens, so 1 means that the undo
  // is waiting on its first photo.
  EXPECT_EQ(library().stores.size(), 1u);
  // Closed while that store is waiting: it may still finish, but the undo has to notice the
  // closing before it asks for the second photo.
  state->close();
  held.open();
  // Events are processed twice so that a further store, if the undo went on, would have time to
  // appear before the count is read.
  processPostedEvents();
  processPostedEvents();
  EXPECT_EQ(library().stores.size(), 1u) << "no store after the one in progress";
}

}  // namespace
}  // namespace tovrin::testing
