// The review screen driven through its real widgets over fake services, a fake swipe review
// and a fake commit hand-over: the compact header below 500 px of height (moved by the wheel
// and by every other scroll of the content), the tab counters, the bottom bars, what is
// disabled while the review is busy, the swipe review's chaining, the settings coming back,
// and the opening and closing records.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStackedWidget>
#include <QWheelEvent>

#include "app/screens/review/review_screen_fixture.h"
#include "screens/review/accept_all_action.h"
#include "screens/review/flat_grid_view.h"
#include "screens/review/grouped_grid_view.h"
#include "screens/review/review_bottom_bars.h"
#include "screens/review/review_grid_view.h"
#include "screens/review/review_tab_bar.h"
#include "screens/review/review_tab_page.h"
#include "screens/review/review_title_bar.h"
#include "services/diagnostics/session_phase.h"

namespace tovrin::testing {
namespace {

using app::ReviewTabKind;
using app::usage::UsageCounter;
using namespace std::chrono_literals;

// Scrolls the wheel over `target` by `notches` (positive: down).
void wheel(QWidget* target, int notches) {
  // The event goes to the viewport's centre through sendEvent, which returns only after it has
  // been handled, so callers can read the header offset on the next line without settling.
  const QPointF at = QRectF(target->rect()).center();
  // One wheel notch is an angle delta of 120, and Qt counts turning away from the user, which
  // scrolls up, as positive. The sign is therefore flipped: notches = 1 sends -120, which scrolls
  // down.
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &event);
}

// Walks the header through one notch down, far past its end, one notch back and far past its
// start. The four offsets show both the 60 px step and the clamp to the range from 0 to the
// header's height; in the fixed layout each offset must stay 0.
TEST_F(ReviewScreenTest, ShortWindowsScrollTheHeaderAwayAndBack) {
  const struct {
    const char* name;
    int height;
    bool compact;
  } cases[] = {{"499 high: the header scrolls", 499, true}, {"500 high: a fixed top bar", 500, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(everyKindOfPhoto(), {}, {800, c.height});
    app::ReviewTitleBar* header = screen()->titleBar();
    const app::ReviewLayoutFacts& facts = screen()->layoutFacts();
    EXPECT_EQ(facts.compact, c.compact);
    const int content = screen()->findChild<QWidget*>(QStringLiteral("review.content"))->height();
    const int tabBarHeight = header->tabBar()->sizeHint().height();
    // In the compact layout the header is a child of the content, so 56 px and the tab bar come
    // off the content's height. In the fixed layout the header is a child of the screen and takes
    // nothing from the content.
    EXPECT_EQ(facts.bodyHeight, c.compact ? content - 56 - tabBarHeight : content);
    EXPECT_EQ(header->parentWidget()->objectName(),
              c.compact ? QStringLiteral("review.content") : QString("review.screen"));

    // Over a short tab (nothing to scroll) the header still goes and comes back.
    QWidget* viewport = screen()->currentPage()->view()->viewport();
    // One notch hides 60 px of the header, or all of it if it is shorter than that.
    wheel(viewport, 1);
    EXPECT_EQ(screen()->headerOffset(), c.compact ? std::min(60, header->headerHeight()) : 0);
    // Ten more notches would ask for 600 px, far more than the header has, so the offset must stop
    // at the header's height and the widget must sit exactly that far above the content's top.
    wheel(viewport, 10);
    EXPECT_EQ(screen()->headerOffset(), c.compact ? header->headerHeight() : 0);
    EXPECT_EQ(header->y(), c.compact ? -header->headerHeight() : 0);
    // The way back starts from the clamped offset and not from the 660 px asked for in total. If
    // the excess were stored, this single notch up would leave the header hidden.
    wheel(viewport, -1);
    EXPECT_EQ(screen()->headerOffset(), c.compact ? header->headerHeight() - 60 : 0) << "it floats back at once";
    wheel(viewport, -10);
    EXPECT_EQ(screen()->headerOffset(), 0);
  }
}

// These scrolls send no wheel event, so the header has to follow the view's scroll position. Each
// case pairs a move down with the move that undoes it.
TEST_F(ReviewScreenTest, InShortWindowsEveryScrollOfTheContentMovesTheHeader) {
  bridge::ScanSummaryDto summary;
  // With screenshots as the only photos, the review opens on that tab, and 80 of them overflow a
  // window 420 px high.
  for (std::int64_t id = 1; id <= 80; ++id) summary.screenshots.push_back(photo(id));
  summary.totalPhotos = 80;
  using Scroll = std::function<void(app::ReviewGridView*)>;
  const struct {
    const char* name;
    Scroll down, up;
  } cases[] = {
      {"the scroll bar dragged", [](app::ReviewGridView* view) { view->verticalScrollBar()->setSliderPosition(40); },
       [](app::ReviewGridView* view) { view->verticalScrollBar()->setSliderPosition(0); }},
      {"page keys", [](app::ReviewGridView* view) { QTest::keyClick(view, Qt::Key_PageDown); },
       [](app::ReviewGridView* view) { QTest::keyClick(view, Qt::Key_PageUp); }},
      {"focus keys to the last photo and back", [](app::ReviewGridView* view) { QTest::keyClick(view, Qt::Key_End); },
       [](app::ReviewGridView* view) { QTest::keyClick(view, Qt::Key_Home); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(summary, {}, {800, 420});
    ASSERT_TRUE(screen()->layoutFacts().compact);
    ASSERT_EQ(screen()->currentPage()->kind(), ReviewTabKind::screenshots);
    app::ReviewGridView* view = screen()->currentPage()->view();
    // Guards the cases below: without a scroll range, the moves would leave the view where it is
    // and the header checks would say nothing about scrolling. It also keeps the slider position
    // 40 well inside the range.
    ASSERT_GT(view->verticalScrollBar()->maximum(), 200) << "enough to scroll";
    view->setFocus();
    c.down(view);
    settle();
    // How far a page or End key scrolls depends on the layout, so only the direction is checked,
    // along with the header's y matching its own offset.
    const int scrolledTo = view->scrollOffset();
    EXPECT_GT(scrolledTo, 0);
    EXPECT_GT(screen()->headerOffset(), 0) << "the header went up with the content";
    EXPECT_EQ(screen()->titleBar()->y(), -screen()->headerOffset());
    // The content need only be higher than before, but the header must be entirely back: it
    // returns on upward movement, wherever the content then stands.
    c.up(view);
    settle();
    EXPECT_LT(view->scrollOffset(), scrolledTo);
    EXPECT_EQ(screen()->headerOffset(), 0) << "and came back with it";
  }
}

// At 120 px the header's share can use up the whole content height. The subtraction must stop at
// 0, and the page must receive that same clamped value, since a negative height would be no use to
// a layout.
TEST_F(ReviewScreenTest, BodyHeightIsNeverBelowZero) {
  open(everyKindOfPhoto(), {}, {800, 120});
  EXPECT_TRUE(screen()->layoutFacts().compact);
  EXPECT_EQ(screen()->layoutFacts().bodyHeight, 0.0);
  EXPECT_EQ(screen()->currentPage()->bodyHeight(), 0.0);
}

// The grids take the view's width less the list margins (12 px a side) at every width:
// more columns of tiles and more cards in a row as the window widens.
TEST_F(ReviewScreenTest, TheGridsSpanTheWindowAtEveryWidth) {
  // Eight similar photos are one more than the widest row expected below, so it is the width that
  // ends the first row and not a lack of photos. Twenty ungrouped photos fill the flat grid
  // likewise, making 28 in all.
  bridge::ScanSummaryDto summary;
  std::vector<bridge::PhotoDto> similar;
  for (std::int64_t id = 1; id <= 8; ++id) similar.push_back(photo(id));
  summary.groups = {similarGroup(1, std::move(similar))};
  for (std::int64_t id = 11; id <= 30; ++id) summary.ungrouped.push_back(photo(id));
  summary.totalPhotos = 28;
  // The card counts follow from the width less 24 px of margins. At 1000 px, 976 px hold four
  // cards (4 × 210 + 3 × 8 = 864) but not five (1082). At 1600 px, 1576 px hold seven (1518) but
  // not eight (1736).
  const struct {
    int width;
    int flatColumns;
    std::size_t cardsInFirstRow;  // square 210 px cards, 8 px apart
  } cases[] = {{1000, 5, 4}, {1600, 7, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    open(summary, {}, {c.width, 900});
    // The cast gives null if the first tab shows another kind of view, so the assertion after it
    // also checks that similar photos get the grouped grid.
    const auto* grouped = qobject_cast<app::GroupedGridView*>(screen()->currentPage()->view());
    ASSERT_NE(grouped, nullptr);
    const std::vector<std::vector<double>> rows = grouped->cardWidths(0);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().size(), c.cardsInFirstRow);

    // The tab's index is looked up because the set of tabs varies with the settings, and a fixed
    // number could select a different tab.
    state().selectTab(state().lists().tab(app::ReviewTabKind::everythingElse)->tabIndex);
    settle();
    const auto* flat = qobject_cast<app::FlatGridView*>(screen()->currentPage()->view());
    ASSERT_NE(flat, nullptr);
    const app::FlatGridLayout& grid = flat->gridLayout();
    EXPECT_EQ(grid.columns(), c.flatColumns);
    EXPECT_DOUBLE_EQ(grid.tile(0).left(), 12);
    // The last column must end at the right margin, so the tiles share out the leftover width.
    // Half a pixel is allowed for tile widths that are not whole numbers.
    EXPECT_NEAR(grid.tile(grid.columns() - 1).right(), flat->viewport()->width() - 12, 0.5);
    // Up to 10 px may go to something beside the viewport, such as a scroll bar; a page column of
    // fixed width would take far more at 1600 px.
    EXPECT_GE(flat->viewport()->width(), c.width - 10) << "no page column narrows the grid";
  }
}

// A usage count stands for a user's click, not for a change of tab. That is why a click on the tab
// already shown still counts, while a switch made by code does not.
TEST_F(ReviewScreenTest, TabClicksCountTheirTabAndSwitchesByCodeCountNothing) {
  app::AppSettings settings;
  // With this setting on, bursts have a tab of their own, which makes six tabs, so each of the six
  // counters can be tried.
  settings.splitBurstsTab = true;
  bridge::ScanSummaryDto summary = everyKindOfPhoto();
  summary.groups.push_back(similarGroup(3, {photo(61), photo(62)}, 0.95, true));
  open(summary, settings);
  const struct {
    ReviewTabKind kind;
    UsageCounter counter;
  } cases[] = {
      {ReviewTabKind::exactDuplicates, UsageCounter::tabExact},
      {ReviewTabKind::similar, UsageCounter::tabSimilar},
      {ReviewTabKind::bursts, UsageCounter::tabBursts},
      {ReviewTabKind::screenshots, UsageCounter::tabScreenshots},
      {ReviewTabKind::lowQuality, UsageCounter::tabQuality},
      {ReviewTabKind::everythingElse, UsageCounter::tabOther},
  };
  auto* tabs = static_cast<app::ReviewTabBar*>(tabBar());
  ASSERT_EQ(tabs->count(), 6);
  for (const auto& c : cases) {
    const QString name = app::reviewTabObjectName(c.kind);
    SCOPED_TRACE(name.toStdString());
    // Tabs are found by object name, so the table's order need not match the order in the bar.
    const int index = tabs->indexOfName(name);
    ASSERT_GE(index, 0);
    clickTab(index);
    EXPECT_EQ(countOf(c.counter), 1);
    EXPECT_EQ(state().selectedTab(), index);
    EXPECT_EQ(screen()->currentPage()->kind(), c.kind);
    // This click changes neither the selected tab nor the page, so a counter tied to tab changes
    // would stay at 1.
    clickTab(index);
    EXPECT_EQ(countOf(c.counter), 2) << "the current tab counts too";
  }
  // The length of the whole log is compared, so a count under any counter would show. The loop
  // ended on the everything-else tab, which makes the move to index 0 a real switch.
  const std::size_t counted = fakes().usageFake.counted.size();
  tabs->setCurrentIndex(0);
  settle();
  EXPECT_EQ(state().selectedTab(), 0);
  EXPECT_EQ(fakes().usageFake.counted.size(), counted) << "a switch by code counts nothing";
  EXPECT_EQ(tabs->tabText(tabs->indexOfName(QStringLiteral("review.tab.screenshots"))),
            QStringLiteral("Screenshots (2)"));
}

// One bar takes the other's place: the selection decides which is found, and emptying it through
// the batch bar's own button brings the pending bar back.
TEST_F(ReviewScreenTest, BatchBarWhileSelectedElsePendingBar) {
  open(everyKindOfPhoto());
  EXPECT_NE(find(QStringLiteral("review.pendingBar")), nullptr);
  EXPECT_EQ(find(QStringLiteral("review.batchBar")), nullptr);

  state().toggleSelected(photo(31), true);
  state().toggleSelected(photo(32), true);
  settle();
  ASSERT_NE(find(QStringLiteral("review.batchBar")), nullptr);
  EXPECT_EQ(find(QStringLiteral("review.pendingBar")), nullptr);
  EXPECT_EQ(find<app::BatchActionBar>(QStringLiteral("review.batchBar"))->summaryText(), QStringLiteral("2 selected"));

  click(QStringLiteral("review.selectionClear"));
  EXPECT_TRUE(state().selection().isEmpty());
  EXPECT_NE(find(QStringLiteral("review.pendingBar")), nullptr);
  EXPECT_EQ(find(QStringLiteral("review.batchBar")), nullptr);
}

TEST_F(ReviewScreenTest, BatchDeleteReportsMarkedAndSkippedInOneSnackbar) {
  // The first `kept` photos carry a keep mark. With 2 kept, ids 1 and 2 are skipped and 3 to 5 are
  // marked; with 0 kept, all five are marked and the sentence about skipped photos is left out.
  const struct {
    const char* name;
    int kept;
    QString text;
  } cases[] = {
      {"two of five kept", 2, QStringLiteral("Marked 3 photos for deletion. Skipped 2 photos marked Keep.")},
      {"none kept", 0, QStringLiteral("Marked 5 photos for deletion.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bridge::ScanSummaryDto summary;
    for (int id = 1; id <= 5; ++id) {
      summary.screenshots.push_back(
          photo(id, {.decision = id <= c.kept ? std::optional<std::string>("keep") : std::nullopt}));
    }
    open(summary);
    // The photos are taken from the state's own summary, so the ones selected carry the keep marks
    // given above.
    for (const bridge::PhotoDto& shot : state().summary().screenshots) state().toggleSelected(shot, true);
    settle();
    click(QStringLiteral("review.selectionDelete"));
    // The queue's current snackbar must hold the complete text, so both counts arrive in one
    // message and not in two shown in turn.
    app::Snackbar* shown = app::SnackbarQueue::of(screen()).current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), QStringLiteral("review.batchSnackbar"));
    EXPECT_EQ(shown->text(), c.text);
  }
}

TEST_F(ReviewScreenTest, WhileBusyAcceptAllAndThePendingButtonsAreDisabledButTheBatchBarIsNot) {
  bridge::ScanSummaryDto summary = everyKindOfPhoto();
  // A stored delete mark counts as pending, which gives Review & Commit and Clear something to act
  // on, so they start out enabled.
  summary.screenshots.front().userDecision = "delete";
  open(summary);
  auto* acceptAll = find<app::AcceptAllAction>(QStringLiteral("review.acceptAllAction"));
  // A button that is not found counts as not enabled, so a true answer proves that it is both
  // there and usable.
  const auto enabled = [this](const char* name) {
    auto* button = find<QAbstractButton>(QString::fromLatin1(name));
    return button != nullptr && button->isEnabled();
  };
  EXPECT_TRUE(enabled("review.acceptAll"));
  EXPECT_TRUE(enabled("review.reviewAndCommit"));
  EXPECT_TRUE(enabled("review.clearPending"));
  EXPECT_EQ(find(QStringLiteral("review.busyOverlay")), nullptr);

  // Holding the fake library keeps accept all's call unanswered, so the review stays busy for as
  // long as the checks need. The hold must be in place before the dialog's button starts the work.
  fakes().libraryFake.hold.hold();
  click(QStringLiteral("review.acceptAll"));
  click(QStringLiteral("review.acceptAllDialog.everywhere"));
  ASSERT_TRUE(state().busy());
  // Asked of the action found earlier, so false here means disabled and not merely absent.
  EXPECT_FALSE(acceptAll->button()->isEnabled());
  EXPECT_FALSE(enabled("review.reviewAndCommit"));
  EXPECT_FALSE(enabled("review.clearPending"));
  EXPECT_NE(find(QStringLiteral("review.busyOverlay")), nullptr);

  // A selection made during the busy time swaps in the batch bar, whose three buttons must work
  // although the library has not answered yet.
  state().toggleSelected(photo(51), true);
  settle();
  EXPECT_TRUE(enabled("review.selectionKeep"));
  EXPECT_TRUE(enabled("review.selectionDelete"));
  EXPECT_TRUE(enabled("review.selectionClear"));
  // Without this the batch bar would still cover for the pending bar, and Review & Commit could
  // not be found after the release.
  state().clearSelection();

  // Releasing lets the held call answer, and settling delivers the result. Only then does the busy
  // state end and the overlay go.
  fakes().libraryFake.hold.release();
  settle();
  EXPECT_FALSE(state().busy());
  EXPECT_TRUE(enabled("review.acceptAll"));
  EXPECT_TRUE(enabled("review.reviewAndCommit"));
  EXPECT_EQ(find(QStringLiteral("review.busyOverlay")), nullptr);
}

TEST_F(ReviewScreenTest, PendingBarButtonsGoThroughTheCommitHandOver) {
  bridge::ScanSummaryDto summary = everyKindOfPhoto();
  // The stored mark makes a delete pending, so both buttons of the pending bar can be clicked.
  summary.ungrouped.front().userDecision = "delete";
  open(summary);
  // The hand-over is made once, as the screen opens, and serves both buttons; it is not made anew
  // for each click.
  EXPECT_EQ(commits.flowsMade, 1);
  click(QStringLiteral("review.reviewAndCommit"));
  click(QStringLiteral("review.clearPending"));
  EXPECT_EQ(commits.commitsOpened, 1);
  EXPECT_EQ(commits.clears, 1);
  close();
  EXPECT_EQ(commits.flowsGone, 1) << "the hand-over goes with the screen";
}

// The swipe review answers with the tab to continue to, or with nothing. The screen then moves the
// tab bar and looks for the first undecided photo there, opening another swipe review only if it
// finds one.
TEST_F(ReviewScreenTest, SwipeReviewChainsToTheNextTabWithUndecidedPhotos) {
  const struct {
    const char* name;
    bool decideScreenshotsMeanwhile;  // the next tab has nothing undecided by the time it is reached
    std::optional<int> continueTo;
    int swipesOpened;
  } cases[] = {
      {"back from the swipe review: only the grid", false, std::nullopt, 1},
      {"continue: the next tab opens at its first undecided photo", false, 2, 2},
      {"continue to a tab decided meanwhile: the tab bar moves, no swipe review", true, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bridge::ScanSummaryDto summary = everyKindOfPhoto();
    // The screenshots are 31 and 32. With 31 kept, the first undecided one is 32, so a chain that
    // simply started at the first photo would be caught.
    summary.screenshots.front().userDecision = "keep";  // the screenshots tab starts at 32
    open(summary);
    // Detached and not awaited, because the swipe review stays open until finishSwipe answers it
    // further down.
    app::detach(screen()->openSwipeReview(22, ReviewTabKind::similar));
    settle();
    ASSERT_EQ(swipes.requests.size(), 1u);
    // This refers into the list of requests, so it is read only before finishSwipe, which can
    // append the chained request to that list.
    const app::SwipeReviewRequest& first = swipes.requests.front();
    EXPECT_EQ(first.tabName, QStringLiteral("Similar"));
    EXPECT_EQ(first.startPhotoId, 22);
    ASSERT_TRUE(first.groups.has_value());
    EXPECT_EQ(idsOf(*first.groups), std::vector<std::int64_t>{2});
    // The next tab is worked out when the swipe review opens: similar photos are at index 1 and
    // screenshots, with 32 still undecided, at 2.
    EXPECT_EQ(first.nextTabIndex, std::optional<int>(2));
    EXPECT_EQ(first.nextTabName, std::optional<QString>(QStringLiteral("Screenshots")));
    EXPECT_FALSE(first.isBursts);

    // Deciding 32 through the open request leaves the screenshots tab with nothing undecided,
    // although the request already names it as next. The screen must therefore look again when it
    // gets there.
    if (c.decideScreenshotsMeanwhile) app::detach(first.decide(photo(32), app::PhotoAction::delete_));
    settle();
    finishSwipe(c.continueTo);
    EXPECT_EQ(static_cast<int>(swipes.requests.size()), c.swipesOpened);
    EXPECT_EQ(countOf(UsageCounter::swipeReviewOpened), c.swipesOpened);
    // The chain is counted even when no second swipe review opens, since the tab bar still moves.
    EXPECT_EQ(countOf(UsageCounter::swipeChainedToNextTab), c.continueTo ? 1 : 0);
    // Opening a swipe review by code does not select its tab, so without a continuation the
    // selection stays at 0 even though the similar tab is at 1.
    EXPECT_EQ(state().selectedTab(), c.continueTo.value_or(0));
    EXPECT_EQ(screen()->titleBar()->tabBar()->currentIndex(), c.continueTo.value_or(0));
    EXPECT_EQ(countOf(UsageCounter::tabScreenshots), 0) << "moving the tab bar is no tab click";
    if (c.swipesOpened == 2) {
      const app::SwipeReviewRequest& next = swipes.requests.back();
      EXPECT_EQ(next.startPhotoId, 32);
      // A tab without groups hands over a flat list instead. It includes the kept photo 31, so the
      // user can go back to it, while the start is at 32.
      EXPECT_FALSE(next.groups.has_value());
      EXPECT_EQ(idsOf(next.flatPhotos), (std::vector<std::int64_t>{31, 32}));
      // Ends the chained swipe review too, so that none is left open when the next case opens its
      // screen.
      finishSwipe(std::nullopt);
    }
  }
}

TEST_F(ReviewScreenTest, SwipeCallbacksReachTheLiveState) {
  open(everyKindOfPhoto());
  app::detach(screen()->openSwipeReview(31, ReviewTabKind::screenshots));
  settle();
  ASSERT_EQ(swipes.requests.size(), 1u);
  // A copy, because its callbacks are called again after the screen has closed.
  const app::SwipeReviewRequest request = swipes.requests.front();
  app::detach(request.decide(photo(31), app::PhotoAction::delete_));
  settle();
  EXPECT_EQ(request.decisionOf(31), std::optional(app::PhotoAction::delete_));
  EXPECT_EQ(state().decisions().value(31), std::optional(app::PhotoAction::delete_));
  // The snapshot must hold the decision just made, which shows that it reads the live state and
  // not the summary the review was opened with.
  const app::DecisionSnapshot before = request.captureDecisions({photo(31)});
  ASSERT_EQ(before.entries.size(), 1u);
  EXPECT_EQ(before.entries.front().action, std::optional(app::PhotoAction::delete_));
  EXPECT_EQ(find<app::PendingCommitBar>(QStringLiteral("review.pendingBar")), nullptr)
      << "the swipe review covers the grid";
  finishSwipe(std::nullopt);
  EXPECT_EQ(find<app::PendingCommitBar>(QStringLiteral("review.pendingBar"))->summaryText(),
            QStringLiteral("1 pending delete"));

  close();  // the state is gone: the callbacks do nothing
  // With the state destroyed, the callbacks must answer with no decision and an empty snapshot and
  // must not reach into it.
  EXPECT_EQ(request.decisionOf(31), std::nullopt);
  EXPECT_TRUE(request.captureDecisions({photo(31)}).entries.empty());
}

// The review compares the stored settings once the settings page closes over it. A new sensitivity
// needs the library to regroup, whereas showing or hiding a tab only rearranges what is already
// loaded.
TEST_F(ReviewScreenTest, SettingsClosingOverTheReviewAreAppliedAgain) {
  bridge::ScanSummaryDto summary = everyKindOfPhoto();
  summary.groups.push_back(similarGroup(3, {photo(61), photo(62)}, 0.95, true));
  const struct {
    const char* name;
    bool fromMenu;
    std::function<void(app::AppSettings&)> change;
    bool regroups;
    int tabs;
  } cases[] = {
      {"a changed sensitivity regroups", false, [](app::AppSettings& s) { s.duplicateSensitivity = 0.8; }, true, 5},
      {"the bursts tab appears", false, [](app::AppSettings& s) { s.splitBurstsTab = true; }, false, 6},
      {"opened from the menu: the everything-else tab goes", true,
       [](app::AppSettings& s) { s.hideEverythingElseTab = true; }, false, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(summary);
    clickTab(3);  // low quality
    ASSERT_EQ(state().selectedTab(), 3);
    // The page can be opened by the review's own button or by route name from elsewhere, and the
    // review must notice its closing in both cases.
    if (c.fromMenu) {
      app::detach(navigator().pushNamed(QStringLiteral("/settings")));
      settle();
    } else {
      click(QStringLiteral("nav.settings"));
    }
    ASSERT_NE(find(QStringLiteral("settings.page")), nullptr);
    // Written straight to the fake's store while the page is open, so the review can learn of the
    // change only by reading the settings again after the pop.
    c.change(fakes().settingsFake.stored);
    navigator().pop();
    settle();
    EXPECT_EQ(tabBar()->count(), c.tabs);
    EXPECT_EQ(fakes().libraryFake.regroupedIds.empty(), !c.regroups);
    // Five tabs means the set is unchanged, so low quality stays selected at 3. With six or four,
    // an old index may point at another tab, so the selection starts over at 0.
    EXPECT_EQ(state().selectedTab(), c.tabs == 5 ? 3 : 0) << "a changed tab set selects the first tab with items";
  }
}

TEST_F(ReviewScreenTest, OpeningAndClosingAreRecorded) {
  open(everyKindOfPhoto());
  EXPECT_EQ(fakes().diagnosticsFake.phases, std::vector<app::SessionPhase>{app::SessionPhase::reviewing});
  EXPECT_EQ(countOf(UsageCounter::reviewOpened), 1);
  // The fake clock moves only when told to, so the 90 seconds between opening and popping must be
  // recorded as exactly 90000 ms, in a single entry written on closing.
  fakes().clockFake.advance(90s);
  navigator().pop();
  settle();
  ASSERT_EQ(fakes().usageFake.ranges.size(), 1u);
  EXPECT_EQ(fakes().usageFake.ranges.front().first, app::usage::UsageBucket::reviewDuration);
  EXPECT_EQ(fakes().usageFake.ranges.front().second, 90000);
}

}  // namespace
}  // namespace tovrin::testing
