// The review's tabs, visibility and order: groups by each sort mode and direction (the exact
// tab sorting similarity as date, groups without a time or similarity last both ways), the
// live split between low quality and everything else by the blur threshold, the tab set and
// label counts, the first tab with items, lists that marks leave untouched, and tabs rebuilt
// from earlier ones after photos were hidden and shown that equal tabs built afresh.
#include <gtest/gtest.h>

#include <QThreadPool>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/screens/review/review_state_fixture.h"
#include "screens/review/review_lists.h"
#include "utils/background_pool.h"

namespace tovrin::testing {
namespace {

using app::ReviewSortMode;
using app::ReviewTabKind;
using Ids = std::vector<std::int64_t>;

// Reads ids through the pointers that similarGroups and exactGroups hand back, keeping their
// sequence, so comparing with Ids checks the order as well as the content.
Ids groupIds(const std::vector<const bridge::GroupDto*>& groups) {
  Ids ids;
  for (const bridge::GroupDto* g : groups) ids.push_back(g->id);
  return ids;
}

// Two sets of tabs compare by kind and position here, whatever the tabs hold; an empty tab still
// counts.
std::vector<ReviewTabKind> kindsOf(const std::vector<app::ReviewTab>& tabs) {
  std::vector<ReviewTabKind> kinds;
  for (const auto& tab : tabs) kinds.push_back(tab.kind);
  return kinds;
}

// Takes the summary by value and moves it into shared, constant storage, so a case can build
// several lists from one summary without one affecting another. The last argument says whether to
// show everything else, hence the negated setting.
app::ReviewLists listsOf(bridge::ScanSummaryDto summary, app::AppSettings settings = {}) {
  return app::ReviewLists(
      std::make_shared<const bridge::ScanSummaryDto>(std::move(summary)),
      app::ReviewListSettings::from(settings, settings.splitBurstsTab, !settings.hideEverythingElseTab));
}

// Similar groups 1 to 3 and exact groups 101 to 103, listed out of every order.
bridge::ScanSummaryDto groupsToSort() {
  bridge::ScanSummaryDto summary;
  // The similar groups come as 2, 1, 3, an order no case expects, so lists left unsorted would
  // fail. Group 1's earliest time is photo 12's 100, not its keeper's 300, and its savings are
  // photo 12's 1000, since keepers free no space. The exact groups are alike in size and member
  // count and differ only in their times.
  summary.groups = {
      // 2: no time, savings 3000, 3 members, no similarity.
      similarGroup(
          2,
          {photo(21, {.keeper = true, .size = 10}), photo(22, {.size = 3000}), photo(23, {.keeper = true, .size = 10})},
          std::nullopt),
      exactGroup(102, {photo(121), photo(122)}),
      // 1: earliest 100, savings 1000, 2 members, similarity 0.8.
      similarGroup(1, {photo(11, {.keeper = true, .time = 300, .size = 5000}), photo(12, {.time = 100, .size = 1000})},
                   0.8),
      exactGroup(103, {photo(131, {.time = 70}), photo(132)}),
      // 3: earliest 200, savings 2000, 4 members, similarity 0.95.
      similarGroup(3, {photo(31, {.keeper = true}), photo(32, {.keeper = true}), photo(33, {.time = 200}), photo(34)},
                   0.95),
      exactGroup(101, {photo(111, {.time = 50}), photo(112, {.time = 900})}),
  };
  return summary;
}

TEST(ReviewListsTest, GroupsSortByModeAndDirection) {
  const struct {
    ReviewSortMode mode;
    bool ascending;
    Ids similar;
    Ids exact;
  } cases[] = {
      {ReviewSortMode::date, true, {1, 3, 2}, {101, 103, 102}},
      {ReviewSortMode::date, false, {3, 1, 2}, {103, 101, 102}},
      {ReviewSortMode::potentialSpaceSavings, false, {2, 3, 1}, {102, 103, 101}},
      {ReviewSortMode::potentialSpaceSavings, true, {1, 3, 2}, {102, 103, 101}},
      {ReviewSortMode::groupSize, false, {3, 2, 1}, {102, 103, 101}},
      {ReviewSortMode::groupSize, true, {1, 2, 3}, {102, 103, 101}},
      // The exact tab sorts similarity as date.
      {ReviewSortMode::similarity, false, {3, 1, 2}, {103, 101, 102}},
      {ReviewSortMode::similarity, true, {1, 3, 2}, {101, 103, 102}},
  };
  // By date upwards the similar groups read 1 (100), 3 (200), 2 (no time); downwards 3 and 1 swap
  // but 2 stays last, so reversing the whole list would be wrong. By savings or group size the
  // exact groups all tie, and both directions expect 102, 103, 101, the order of the summary: ties
  // must not be turned round with the direction.
  for (const auto& c : cases) {
    app::AppSettings settings;
    settings.reviewSortMode = c.mode;
    settings.reviewSortAscending = c.ascending;
    const auto lists = listsOf(groupsToSort(), settings);
    const std::string name = app::enumerationName(c.mode).toStdString() + (c.ascending ? " up" : " down");
    EXPECT_EQ(groupIds(lists.similarGroups()), c.similar) << name;
    EXPECT_EQ(groupIds(lists.exactGroups()), c.exact) << name;
  }
}

TEST(ReviewListsTest, TheBlurThresholdSplitsLowQualityFromEverythingElseAtOnce) {
  // A NaN blur compares false with any number, so photo 53 must not fall below a threshold and
  // stays in everything else in each case.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  bridge::ScanSummaryDto summary;
  summary.screenshots = {photo(3, {.time = 5}), photo(1, {.time = 1}), photo(2)};
  // The flag alone puts photo 41 in low quality: its blur of 999 lies far above all three
  // thresholds.
  summary.unusable = {photo(41, {.time = 15, .blur = 999, .unusable = true})};
  // Threshold 75 catches blurs 30 and 60, and 102 also catches 100. Low quality then runs by time:
  // 52 (10), 41 (15), 51 (20), with 55 last for want of a time. In everything else keeper 54 leads
  // despite its later time of 30, and 53 and 55, both without a time, keep the order of the
  // summary.
  summary.ungrouped = {photo(51, {.time = 20, .blur = 30}), photo(52, {.time = 10, .blur = 60}),
                       photo(53, {.blur = nan}), photo(54, {.keeper = true, .time = 30, .blur = 200}),
                       photo(55, {.blur = 100})};
  const struct {
    double blurSensitivity;  // thresholds 15, 75, 102
    Ids lowQuality;
    Ids everythingElse;
  } cases[] = {
      {0.0, {41}, {54, 52, 51, 53, 55}},
      {0.5, {52, 41, 51}, {54, 53, 55}},
      {0.8, {52, 41, 51, 55}, {54, 53}},
  };
  // Only the settings change between rounds; the summary is the same, so the split has to come
  // from the blur values when the lists are built. The screenshots come out as 3, 1, 2 although
  // their times would put 1 first.
  for (const auto& c : cases) {
    app::AppSettings settings;
    settings.blurSensitivity = c.blurSensitivity;
    const auto lists = listsOf(summary, settings);
    EXPECT_EQ(idsOf(lists.tab(ReviewTabKind::lowQuality)->flatPhotos), c.lowQuality) << c.blurSensitivity;
    EXPECT_EQ(idsOf(lists.tab(ReviewTabKind::everythingElse)->flatPhotos), c.everythingElse) << c.blurSensitivity;
    EXPECT_EQ(idsOf(lists.tab(ReviewTabKind::screenshots)->flatPhotos), (Ids{3, 1, 2})) << "the scan's order";
  }
}

TEST(ReviewListsTest, TabSetsCountsAndTheFirstTabWithItems) {
  bridge::ScanSummaryDto withBurst;
  withBurst.groups = {similarGroup(1, {photo(11), photo(12)}), similarGroup(2, {photo(21), photo(22)}, 0.9, true)};
  // With 11 and 12 hidden, group 1 has only photo 13 left and is no longer shown. The label still
  // counts 13 along with 21 and 22, giving 3, so the label can exceed the number of photos in the
  // shown groups.
  bridge::ScanSummaryDto oneLeft;
  oneLeft.groups = {similarGroup(1, {photo(11), photo(12), photo(13)}), similarGroup(2, {photo(21), photo(22)})};
  bridge::ScanSummaryDto onlyScreenshots;
  onlyScreenshots.screenshots = {photo(1)};
  using K = ReviewTabKind;
  // Tabs without items stay in the set, which is why the initial index can point past them: with
  // only screenshots it is 2, behind the empty exact and similar tabs.
  const std::vector<K> fourTabs{K::exactDuplicates, K::similar, K::screenshots, K::lowQuality};
  const struct {
    const char* name;
    bridge::ScanSummaryDto summary;
    bool splitBursts;
    bool hideEverythingElse;
    Ids hidden;
    std::vector<K> kinds;
    Ids similarShown;
    std::int64_t similarLabel;
    int initialTab;
  } cases[] = {
      {"bursts stay in similar",
       withBurst,
       false,
       false,
       {},
       {K::exactDuplicates, K::similar, K::screenshots, K::lowQuality, K::everythingElse},
       {1, 2},
       4,
       1},
      {"bursts split off",
       withBurst,
       true,
       true,
       {},
       {K::exactDuplicates, K::similar, K::bursts, K::screenshots, K::lowQuality},
       {1},
       2,
       1},
      {"a group with one visible member drops out, its member still counts",
       oneLeft,
       false,
       true,
       {11, 12},
       fourTabs,
       {2},
       3,
       1},
      {"only screenshots opens on screenshots", onlyScreenshots, false, true, {}, fourTabs, {}, 0, 2},
      {"nothing at all opens on the first tab", {}, false, true, {}, fourTabs, {}, 0, 0},
  };
  for (const auto& c : cases) {
    app::AppSettings settings;
    settings.splitBurstsTab = c.splitBursts;
    settings.hideEverythingElseTab = c.hideEverythingElse;
    auto lists = listsOf(c.summary, settings);
    // Hiding comes before the first read of the tabs, so these cases check tabs built with the
    // photos already hidden; rebuilding after a read is checked separately below.
    for (const std::int64_t id : c.hidden) lists.hide(id);
    EXPECT_EQ(kindsOf(lists.tabs()), c.kinds) << c.name;
    EXPECT_EQ(idsOf(lists.tab(K::similar)->groups), c.similarShown) << c.name;
    EXPECT_EQ(lists.tab(K::similar)->labelCount, c.similarLabel) << c.name;
    EXPECT_EQ(app::initialTabIndex(lists.tabs()), c.initialTab) << c.name;
    // The bursts tab is in the set only when bursts are split off, so it is looked up only then.
    // Group 2 must have moved there, not been copied: the similar tab lists just group 1.
    if (c.splitBursts) {
      EXPECT_EQ(idsOf(lists.tab(K::bursts)->groups), Ids{2}) << c.name;
    }
  }
}

TEST(ReviewListsTest, ShownGroupsHoldVisibleMembersKeepersFirstThenByTime) {
  bridge::ScanSummaryDto summary;
  summary.groups = {similarGroup(1, {photo(1, {.time = 30}), photo(2), photo(3, {.keeper = true, .time = 90}),
                                     photo(4, {.time = 10}), photo(5, {.time = 5})})};
  auto lists = listsOf(summary);
  // Photo 5 has the earliest time, so if it were still visible it would stand right after the
  // keeper. What remains is keeper 3 (90), then 4 (10), 1 (30) and 2, which has no time.
  lists.hide(5);
  const auto& shown = lists.tab(ReviewTabKind::similar)->groups;
  // Stops the test here if the group is not shown, since the lines below index the first element.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(idsOf(shown[0].photos), (Ids{3, 4, 1, 2}));
  EXPECT_FALSE(shown[0].similarity.has_value());
  EXPECT_EQ(groupIds(lists.similarGroups()), Ids{1}) << "the grids get the whole group";
  // The whole group still has five members, the hidden photo 5 among them, so code that reads
  // similarGroups has to leave out hidden photos by itself.
  EXPECT_EQ(lists.similarGroups()[0]->photos.size(), 5u);
}

// Every kind of tab: exact groups of three and two, similar groups (one a burst, with a
// suggested keeper and capture times), screenshots, photos flagged unusable and ungrouped
// photos, one of them unusable.
bridge::ScanSummaryDto everyKindOfTab() {
  bridge::ScanSummaryDto summary;
  // Keepers and times are mixed so that a photo shown again must return to its sorted place. In
  // group 201 the order is 7 (keeper), 8 (10), 6 (90): when 8 comes back it belongs in the middle,
  // not at the end.
  summary.groups = {
      exactGroup(101, {photo(1), photo(2, {.time = 50}), photo(3)}),
      exactGroup(102, {photo(4), photo(5)}),
      similarGroup(201, {photo(6, {.time = 90}), photo(7, {.keeper = true}), photo(8, {.time = 10})}),
      similarGroup(202, {photo(9), photo(10)}, 0.95, true),
      similarGroup(203, {photo(11, {.time = 5}), photo(12, {.time = 1})}, 0.8),
  };
  summary.screenshots = {photo(20), photo(21), photo(22)};
  summary.unusable = {photo(30, {.unusable = true}), photo(31, {.unusable = true})};
  summary.ungrouped = {photo(40, {.time = 400}), photo(41, {.unusable = true}), photo(42, {.time = 100}),
                       photo(43, {.keeper = true})};
  return summary;
}

void expectSameTabs(const std::vector<app::ReviewTab>& rebuilt, const std::vector<app::ReviewTab>& fresh,
                    const std::string& where) {
  // Equal kinds also mean equal length, which keeps the indexing of rebuilt in range below. A
  // failed ASSERT leaves only this helper; the calling test goes on with its next step.
  ASSERT_EQ(kindsOf(rebuilt), kindsOf(fresh)) << where;
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    EXPECT_EQ(rebuilt[i].name, fresh[i].name) << where;
    EXPECT_EQ(rebuilt[i].tabIndex, fresh[i].tabIndex) << where;
    EXPECT_EQ(rebuilt[i].labelCount, fresh[i].labelCount) << where;
    EXPECT_EQ(rebuilt[i].groups, fresh[i].groups) << where;
    EXPECT_EQ(rebuilt[i].flatPhotos, fresh[i].flatPhotos) << where;
  }
}

TEST(ReviewListsTest, TabsRebuiltAfterHidingAndShowingEqualTabsBuiltAfresh) {
  // Steps: "h7" hides photo 7, "u7" shows it again, "r" reads the tabs and holds them as a
  // view does, "d" lets go of every tabs held, "w" waits for the copy made off the UI thread.
  // At each read and at the end the tabs equal those of new lists with the same photos hidden.
  const struct {
    const char* name;
    const char* steps;
  } cases[] = {
      {"one photo hidden between reads", "r h1 r h6 r h20 r h40 r h30 r"},
      {"many photos hidden between reads, earlier tabs let go", "r h1 h2 h9 d r h4 h21 h41 r d h43 h11 r"},
      {"hidden and shown again", "r h6 h7 h22 r d u6 r u22 h10 r d u7 u10 r"},
      {"the copy made off the UI thread", "r h4 w r h5 w r d u4 w r u5 r"},
      {"every photo hidden, then every one shown",
       "r h1 h2 h3 h4 h5 h6 h7 h8 h9 h10 h11 h12 h20 h21 h22 h30 h31 h40 h41 h42 h43 r d "
       "u43 u42 u41 u40 u31 u30 u22 u21 u20 u12 u11 u10 u9 u8 u7 u6 u5 u4 u3 u2 u1 r"},
      {"a group reduced to one photo and back", "r h8 h7 r d h6 r u7 r d u8 u6 r"},
  };
  // Runs the step lists with burst group 202 among the similar groups and again with it in its own
  // tab, since hiding 9 or 10 then changes a different tab.
  for (const bool splitBursts : {false, true}) {
    app::AppSettings settings;
    settings.splitBurstsTab = splitBursts;
    for (const auto& c : cases) {
      auto lists = listsOf(everyKindOfTab(), settings);
      // Keeps the earlier tabs alive while later steps hide and show photos, until a "d" step. The
      // cases thus cover rebuilding both while a reader still holds the previous tabs and after it
      // has let go.
      std::vector<std::shared_ptr<const std::vector<app::ReviewTab>>> held;
      // The fresh lists get all their hiding done before their first read, so they never rebuild
      // from earlier tabs and can serve as the reference. The lambda captures by reference and so
      // sees the hidden photos as they are at the moment of the call.
      const auto expectFresh = [&](const std::string& step) {
        auto fresh = listsOf(everyKindOfTab(), settings);
        for (const std::int64_t id : lists.hiddenIds()) fresh.hide(id);
        expectSameTabs(lists.tabs(), fresh.tabs(),
                       std::string(c.name) + " at " + step + (splitBursts ? " (bursts split)" : ""));
      };
      // Steps are split at whitespace, so the step list spread over several string literals needs
      // the space at the end of each piece; without it "d" and "u43" would join into one unknown
      // step.
      std::istringstream steps(c.steps);
      std::string step;
      int index = 0;
      while (steps >> step) {
        // Numbers the steps from 0 for the failure message: in "r h1 r" the second read is "2:r".
        const std::string at = std::to_string(index++) + ":" + step;
        if (step[0] == 'h') lists.hide(std::stoll(step.substr(1)));
        if (step[0] == 'u') lists.unhide(std::stoll(step.substr(1)));
        if (step == "d") held.clear();
        // Without this wait, whether the next read finds the copy finished would depend on thread
        // timing.
        if (step == "w") app::backgroundPool().waitForDone();
        if (step == "r") {
          held.push_back(lists.sharedTabs());
          expectFresh(at);
        }
      }
      // Each step list ends in "r", so this reads the tabs again with nothing changed since, and
      // they must still match.
      expectFresh("the end");
    }
  }
}

TEST_F(ReviewStateTest, MarksNeitherReorderNorRebuildTheLists) {
  auto state = open(groupsToSort());
  const app::ReviewTab* similarBefore = state->lists().tab(ReviewTabKind::similar);
  // The ids are copied out because the pointer check alone would miss a tab reordered in place:
  // the address would stay the same and both sides would show the new order.
  const Ids orderBefore = idsOf(similarBefore->groups);
  awaitTask(state->performAction(photo(22), app::PhotoAction::delete_));
  awaitTask(state->performAction(photo(11), app::PhotoAction::keep));
  EXPECT_EQ(state->lists().tab(ReviewTabKind::similar), similarBefore) << "the same cached tab";
  EXPECT_EQ(idsOf(state->lists().tab(ReviewTabKind::similar)->groups), orderBefore);
}

TEST_F(ReviewStateTest, TitleNamesTheLibraryTheSuffixTheFolderOrTheFolderCount) {
  const struct {
    app::ReviewScan scan;
    QString title;
  } cases[] = {
      {{.roots = {"/cache"}, .source = app::ScanSource::applePhotos}, QStringLiteral("Review · Photo library")},
      {{.roots = {"/a", "/b"}, .titleSuffix = QStringLiteral("Trip")}, QStringLiteral("Review · Trip")},
      {{.roots = {"/home/me/Pictures/"}}, QStringLiteral("Review · Pictures")},
      {{.roots = {"C:\\Users\\me\\Fotos"}}, QStringLiteral("Review · Fotos")},
      {{.roots = {"/a", "/b", "/c"}}, QStringLiteral("Review · 3 folders")},
  };
  // The suffix wins over the count of two roots, a trailing slash does not yield an empty name,
  // and backslashes separate folders too. The opened state is a temporary that lives until the end
  // of the statement, long enough for its title to be compared.
  for (const auto& c : cases) EXPECT_EQ(open({}, {}, c.scan)->title(), c.title);
}

}  // namespace
}  // namespace tovrin::testing
