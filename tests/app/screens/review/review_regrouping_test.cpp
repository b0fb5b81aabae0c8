// Regrouping by the similar-photo sensitivity on a hand-driven debounce wait: nothing sent
// while the slider moves, one request once it rests; picks snapped and sent at once; only
// the latest reply applied; exact groups and hidden photos kept; the settings saved onto
// freshly loaded ones; the tab switches; and the sort controls.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/screens/review/review_state_fixture.h"

namespace tovrin::testing {
namespace {

using app::AppSettings;
using app::ReviewSortMode;
using app::ReviewTabKind;
using app::usage::UsageCounter;
using std::chrono::milliseconds;
using Ids = std::vector<std::int64_t>;

bridge::ScanSummaryDto summaryToRegroup() {
  bridge::ScanSummaryDto summary;
  // Three values that differ from one another and that no reply in these tests sets, so a later
  // check can tell that regrouping carried them over.
  summary.totalPhotos = 9;
  summary.decodeErrors = 2;
  summary.elapsedSeconds = 4.5;
  // Photo 12 is in both similar groups and photo 21 is both an exact copy and ungrouped. A request
  // must therefore name 12 once and leave 21 out, though 21 also appears outside its exact group.
  summary.groups = {similarGroup(1, {photo(11), photo(12)}), exactGroup(2, {photo(21), photo(22)}),
                    similarGroup(3, {photo(31), photo(12), photo(33)})};
  summary.screenshots = {photo(41)};
  summary.unusable = {photo(51, {.unusable = true})};
  summary.ungrouped = {photo(61), photo(21)};
  return summary;
}

bridge::RegroupResultDto replyWithGroup(std::int64_t groupId, std::vector<bridge::PhotoDto> members) {
  bridge::RegroupResultDto reply;
  // Only the groups are filled in; a test that expects ungrouped photos adds them to the reply
  // itself.
  reply.groups = {similarGroup(groupId, std::move(members))};
  return reply;
}

class ReviewRegroupingTest : public ReviewStateTest {
 protected:
  ReviewRegroupingTest() {
    // What was saved when the scan ended, after the review's copy was taken.
    services().settingsFake.stored.recentLibraries = {QStringLiteral("/new/folder")};
    services().settingsFake.stored.lastScanRoots = {QStringLiteral("/new/folder")};
  }
  app::ReviewScan twoRoots() {
    // The second root is in both lists, so it should reach the request as a lower-priority root
    // and the first as an ordinary one.
    return {.roots = {QStringLiteral("/a"), QStringLiteral("/b")}, .lowerPriorityRoots = {QStringLiteral("/b")}};
  }
};

TEST_F(ReviewRegroupingTest, NothingIsSentWhileTheSliderMovesOneRequestOnceItRests) {
  auto state = open(summaryToRegroup(), {}, twoRoots());
  // The moves fall at 0, 200 and 400 ms, each restarting the wait of 300 ms. After the loop 200 ms
  // have passed since the last move; 99 more make 299 and send nothing, and the final 1 completes
  // the wait. A wait that did not restart would have sent at 300 ms, with 0.35.
  for (const double value : {0.3, 0.35, 0.4}) {
    state->moveDuplicateSensitivity(value);
    EXPECT_EQ(state->settings().duplicateSensitivity, value) << "shown at once";
    services().clockFake.advance(milliseconds(200));
  }
  EXPECT_TRUE(library().regroups.empty());
  EXPECT_EQ(services().settingsFake.saves, 0);
  services().clockFake.advance(milliseconds(99));
  EXPECT_TRUE(library().regroups.empty());
  services().clockFake.advance(milliseconds(1));
  // Lets the queued work run before the request is looked for; moving the clock only ends the
  // wait.
  processPostedEvents();
  ASSERT_EQ(library().regroups.size(), 1u);
  EXPECT_EQ(library().regroups[0]->options, state->settings().toScanOptions());
  EXPECT_EQ(services().settingsFake.stored.duplicateSensitivity, 0.4);
  EXPECT_TRUE(state->regrouping());
  // Moving the slider is not counted as a filter change, even when it leads to a request; a pick
  // is.
  EXPECT_EQ(countOf(UsageCounter::filterChanged), 0);
}

TEST_F(ReviewRegroupingTest, APickIsSnappedCountedAndSentAtOnce) {
  auto state = open(summaryToRegroup(), {}, twoRoots());
  // Leaves a wait running, so that the pick has something to cancel. If it survived, a second
  // request would follow the one for the pick.
  state->moveDuplicateSensitivity(0.6);
  // 0.52 lies close to the preset 0.5 and becomes it, so the settings and the request carry 0.5
  // rather than the picked value.
  state->pickDuplicateSensitivity(0.52);
  processPostedEvents();
  EXPECT_FALSE(services().clockFake.pending() > 0) << "the move's wait is dropped";
  ASSERT_EQ(library().regroups.size(), 1u);
  EXPECT_EQ(state->settings().duplicateSensitivity, 0.5);
  AppSettings balanced;
  balanced.duplicateSensitivity = 0.5;
  EXPECT_EQ(library().regroups[0]->options, balanced.toScanOptions());
  EXPECT_EQ(countOf(UsageCounter::filterChanged), 1);
}

TEST_F(ReviewRegroupingTest, SendsNeitherExactCopiesNorHiddenPhotosAndKeepsTheExactGroups) {
  auto state = open(summaryToRegroup(), {}, twoRoots());
  // A delete mark alone does not take a photo out of regrouping: 33 is still sent, while 31,
  // hidden as committed, is not.
  awaitTask(state->performAction(photo(33), app::PhotoAction::delete_));
  state->hideCommitted(31);
  state->pickDuplicateSensitivity(0.8);
  processPostedEvents();
  ASSERT_EQ(library().regroups.size(), 1u);
  const auto& request = *library().regroups[0];
  EXPECT_EQ(request.photoIds, (Ids{11, 12, 33, 41, 51, 61}));
  ASSERT_EQ(request.roots.size(), 2u);
  EXPECT_EQ(request.roots[0], (bridge::ScanRootDto{"/a", false}));
  EXPECT_EQ(request.roots[1], (bridge::ScanRootDto{"/b", true}));

  bridge::RegroupResultDto reply = replyWithGroup(7, {photo(11), photo(33), photo(61)});
  // Screenshot 41 comes back as ungrouped, so the screenshots must end up empty: the reply
  // replaces the old lists and is not merged into them.
  reply.ungrouped = {photo(12), photo(41), photo(51)};
  library().regroups[0]->answer(reply);
  processPostedEvents();
  const bridge::ScanSummaryDto& summary = state->summary();
  // Exact group 2 was never sent, yet it stays and comes before the new group 7. The former
  // similar groups 1 and 3 are gone.
  EXPECT_EQ(idsOf(summary.groups), (Ids{2, 7}));
  EXPECT_EQ(summary.groups[0], summaryToRegroup().groups[1]);
  EXPECT_EQ(idsOf(summary.ungrouped), (Ids{12, 41, 51}));
  EXPECT_TRUE(summary.screenshots.empty());
  EXPECT_EQ(std::tuple(summary.totalPhotos, summary.decodeErrors, summary.elapsedSeconds), std::tuple(9, 2, 4.5));
  // Photo 31 is in no list of the new summary but stays hidden, and the mark on 33 outlasts the
  // move to another group.
  EXPECT_TRUE(state->hiddenIds().contains(31));
  EXPECT_EQ(state->decisions().value(33), app::PhotoAction::delete_);
  EXPECT_FALSE(state->regrouping());
}

TEST_F(ReviewRegroupingTest, OnlyTheLatestReplyLandsAndTheStripStaysUntilItDoes) {
  for (const bool newerFirst : {true, false}) {
    // Each round starts on new fakes, so exactly two requests are expected and the indexes 0 and 1
    // mean older and newer.
    renewServices();
    auto state = open(summaryToRegroup());
    state->pickDuplicateSensitivity(0.2);
    processPostedEvents();
    state->pickDuplicateSensitivity(0.8);
    processPostedEvents();
    ASSERT_EQ(library().regroups.size(), 2u);
    auto& older = *library().regroups[0];
    auto& newer = *library().regroups[1];
    const auto older_reply = replyWithGroup(100, {photo(11), photo(12)});
    const auto newer_reply = replyWithGroup(200, {photo(11), photo(61)});
    if (newerFirst) {
      newer.answer(newer_reply);
      processPostedEvents();
      // The newer reply ends the regrouping although the older request is still unanswered; that
      // late answer must then leave group 200 in place.
      EXPECT_FALSE(state->regrouping()) << newerFirst;
      older.answer(older_reply);
    } else {
      older.answer(older_reply);
      processPostedEvents();
      EXPECT_TRUE(state->regrouping()) << "an older reply ends nothing";
      EXPECT_EQ(idsOf(state->summary().groups), (Ids{1, 2, 3})) << "an older reply changes nothing";
      newer.answer(newer_reply);
    }
    processPostedEvents();
    EXPECT_EQ(idsOf(state->summary().groups), (Ids{2, 200})) << newerFirst;
    EXPECT_FALSE(state->regrouping()) << newerFirst;
  }
}

TEST_F(ReviewRegroupingTest, AFailedRegroupingShowsTheErrorAndKeepsTheSummary) {
  auto state = open(summaryToRegroup());
  state->pickDuplicateSensitivity(0.8);
  processPostedEvents();
  library().regroups[0]->fail("network unreachable");
  processPostedEvents();
  EXPECT_EQ(services().diagnosticsFake.failures, QStringList{QStringLiteral("review: network unreachable")});
  EXPECT_EQ(prompts.lastText(), QStringLiteral("Something went wrong. Please try again."));
  EXPECT_EQ(state->summary(), summaryToRegroup());
  EXPECT_FALSE(state->regrouping());
  // The sensitivity is saved without waiting for the reply, so a failure does not put the old
  // value back.
  EXPECT_EQ(services().settingsFake.stored.duplicateSensitivity, 0.8) << "the sensitivity stays saved";
}

TEST_F(ReviewRegroupingTest, ClosingDropsAPendingMoveAndIgnoresLateReplies) {
  auto state = open(summaryToRegroup());
  state->pickDuplicateSensitivity(0.8);
  processPostedEvents();
  // At closing there is one request in flight and one move still waiting, so both ways of acting
  // on a closed review are covered.
  state->moveDuplicateSensitivity(0.3);
  state->close();
  // Runs the full wait of 300 ms, after which the move would have sent a second request had
  // closing not dropped it.
  services().clockFake.advance(milliseconds(300));
  library().regroups[0]->fail("late");
  processPostedEvents();
  EXPECT_EQ(library().regroups.size(), 1u);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(state->summary(), summaryToRegroup());
}

TEST_F(ReviewRegroupingTest, SortAndSensitivitySavesKeepWhatWasSavedAfterTheScan) {
  auto state = open(summaryToRegroup());
  const struct {
    const char* name;
    std::function<void()> change;
    ReviewSortMode mode;
    bool ascending;
  } steps[] = {
      {"date sorts oldest first", [&] { state->changeSortMode(ReviewSortMode::date); }, ReviewSortMode::date, true},
      {"the direction turns, the mode stays", [&] { state->toggleSortDirection(); }, ReviewSortMode::date, false},
      {"group size sorts largest first", [&] { state->changeSortMode(ReviewSortMode::groupSize); },
       ReviewSortMode::groupSize, false},
      {"a regrouping saves the sensitivity", [&] { state->pickDuplicateSensitivity(0.2); }, ReviewSortMode::groupSize,
       false},
  };
  // The steps share one state and build on one another: the turn to descending only makes sense
  // after the first step has set ascending. Each save must write just its own settings onto the
  // stored ones, or the folders saved after the scan would be lost to the review's older copy.
  for (const auto& step : steps) {
    step.change();
    processPostedEvents();
    EXPECT_EQ(state->settings().reviewSortMode, step.mode) << step.name;
    EXPECT_EQ(state->settings().reviewSortAscending, step.ascending) << step.name;
    EXPECT_EQ(services().settingsFake.stored.reviewSortMode, step.mode) << step.name;
    EXPECT_EQ(services().settingsFake.stored.reviewSortAscending, step.ascending) << step.name;
    EXPECT_EQ(services().settingsFake.stored.recentLibraries, QStringList{QStringLiteral("/new/folder")}) << step.name;
    EXPECT_EQ(services().settingsFake.stored.lastScanRoots, QStringList{QStringLiteral("/new/folder")}) << step.name;
  }
  EXPECT_EQ(services().settingsFake.stored.duplicateSensitivity, 0.2);
  // Two mode changes and one turn of direction make three; the regrouping step does not count as a
  // sort change.
  EXPECT_EQ(countOf(UsageCounter::sortChanged), 3);
}

TEST_F(ReviewRegroupingTest, SettingsFromTheSettingsScreenChangeTabsOrRegroup) {
  bridge::ScanSummaryDto summary;
  // The only group is a burst, so splitting bursts off empties the similar tab at index 1 and puts
  // the group in a new tab at index 2, where the selection has to follow.
  summary.groups = {similarGroup(1, {photo(11), photo(12)}, 0.9, true)};
  summary.screenshots = {photo(41)};
  const struct {
    const char* name;
    bool splitBursts;
    double sensitivity;
    bool tabsChange;
    int selectedTab;
    std::size_t regroups;
  } cases[] = {
      {"bursts split off: tabs only", true, 0.5, true, 2, 0},
      {"a new sensitivity: a regrouping only", false, 0.35, false, 1, 1},
  };
  for (const auto& c : cases) {
    renewServices();
    auto state = open(summary);
    // Connected after the review is open, so it counts only the signals that applying the settings
    // causes.
    QSignalSpy tabSets(state.get(), &app::ReviewState::tabSetChanged);
    AppSettings changed;
    changed.splitBurstsTab = c.splitBursts;
    changed.duplicateSensitivity = c.sensitivity;
    state->applySettings(changed);
    processPostedEvents();
    EXPECT_EQ(tabSets.count(), c.tabsChange ? 1 : 0) << c.name;
    EXPECT_EQ(state->selectedTab(), c.selectedTab) << c.name;
    EXPECT_EQ(state->tabs().size(), c.tabsChange ? 6u : 5u) << c.name;
    EXPECT_EQ(library().regroups.size(), c.regroups) << c.name;
  }
}

TEST_F(ReviewRegroupingTest, TheGroupingLevelNamesThePresetOrCustom) {
  auto state = open({});
  const struct {
    double value;
    QString label;
  } cases[] = {{0.2, "Strict"}, {0.52, "Balanced"}, {0.78, "Loose"}, {0.35, "Custom"}};
  for (const auto& c : cases) {
    // A move keeps the exact value, unlike a pick, so the label itself has to accept values near a
    // preset: 0.78 reads as Loose, while 0.35 is too far from any and reads as Custom.
    state->moveDuplicateSensitivity(c.value);
    EXPECT_EQ(state->groupingLevelLabel(), c.label) << c.value;
  }
}

}  // namespace
}  // namespace tovrin::testing
