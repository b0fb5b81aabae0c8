// The flat tabs' grid, driven offscreen with the mouse on the real view over a fake review:
// columns and tile heights, what a click does with each modifier, long press, range
// selection and its anchor, the card's marks, hover and tooltips, the cards a mark or a
// selection repaints, the empty message, and the scroll offset kept across a new list.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolTip>

#include "app/widgets/review_grid/review_grid_fixture.h"
#include "widgets/review_grid/empty_review_state.h"
#include "widgets/review_grid/image_loader.h"
#include "widgets/review_grid/scroll_positions.h"

namespace tovrin::testing {
namespace {

using app::PhotoCardPart;
using app::ReviewTabKind;

// Adds nothing to ReviewGridTest: the state, the view and helpers such as click, hover and
// centreOf come from the base, and the separate name only groups these tests.
class FlatGridViewTest : public ReviewGridTest {};

TEST_F(FlatGridViewTest, ColumnsAndTileHeightFollowTheWidthAndTheBody) {
  struct Case {
    const char* name;
    int viewWidth;
    std::optional<int> bodyHeight;
    int columns;
    double tileHeight;
  };
  // The widths agree with one column for every started 228 px: 228 / 228 gives 1, 229 / 228 rounds
  // up to 2, and 876 / 228 = 3.84 rounds up to 4. The heights agree with the body less 16 px, held
  // between 120 and 220: 200 gives 184, 100 would give 84 and stops at 120, and 600 stops at 220,
  // which is also the height without a body.
  const std::vector<Case> cases = {
      {"228 px of grid: one column", 252, std::nullopt, 1, 220},
      {"229 px of grid: two columns", 253, std::nullopt, 2, 220},
      {"876 px of grid: four columns", 900, 600, 4, 220},
      {"a short window: tiles 120 px high", 900, 100, 4, 120},
      {"a body of 200 px: tiles 184 px high", 900, 200, 4, 184},
  };
  openReview(everythingElse(10));
  auto* view = show<app::FlatGridView>(ReviewTabKind::everythingElse);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the viewport as wide as the view
  for (const Case& c : cases) {
    view->resize(c.viewWidth, 700);
    view->setReviewLayout({false, 0, c.bodyHeight});
    processPostedEvents();
    EXPECT_EQ(view->gridLayout().columns(), c.columns) << c.name;
    EXPECT_DOUBLE_EQ(view->gridLayout().tileHeight(), c.tileHeight) << c.name;
    // 24 px of the view's width are margin, and the columns share the rest less 8 px between
    // neighbours. At 900 px that is 876 - 3 * 8 = 852, so each of the four tiles is 213 px wide.
    const double grid = c.viewWidth - 24;
    EXPECT_DOUBLE_EQ(view->gridLayout().tileWidth(), (grid - 8 * (c.columns - 1)) / c.columns) << c.name;
  }
}

TEST_F(FlatGridViewTest, ClicksOpenToggleAndSelectRanges) {
  openReview(everythingElse(8));
  auto* view = show<app::FlatGridView>(ReviewTabKind::everythingElse);
  QSignalSpy opened(view, &app::ReviewGridView::openPhoto);

  click(3, PhotoCardPart::open);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0][0].value<bridge::PhotoDto>().id, 3);
  EXPECT_TRUE(selectedIds().empty()) << "a plain click only opens";

  // Ctrl-click toggles the photo and makes it the anchor that the following Shift-click measures
  // its range from.
  click(2, PhotoCardPart::open, Qt::ControlModifier);
  EXPECT_EQ(selectedIds(), std::vector<std::int64_t>{2});
  click(6, PhotoCardPart::open, Qt::ShiftModifier);
  EXPECT_EQ(selectedIds(), (std::vector<std::int64_t>{2, 3, 4, 5, 6})) << "from the anchor to the click";
  click(1, PhotoCardPart::open, Qt::ShiftModifier);
  // The ids come in the order they were selected, not in grid order, which is why 1 stands last
  // although it is the first card.
  EXPECT_EQ(selectedIds(), (std::vector<std::int64_t>{2, 3, 4, 5, 6, 1})) << "back before the anchor, only adding";
  click(4, PhotoCardPart::open, Qt::MetaModifier);
  EXPECT_EQ(selectedIds(), (std::vector<std::int64_t>{2, 3, 5, 6, 1})) << "Meta toggles off";
  EXPECT_EQ(view->rangeAnchor(), 4) << "the toggle moved the anchor";
  // Photo 5 is still selected at this point, so pressing its checkbox deselects it. The checkbox
  // toggles without any modifier and, unlike a plain click elsewhere on the card, opens nothing.
  click(5, PhotoCardPart::checkbox);
  EXPECT_EQ(view->rangeAnchor(), 5) << "unticking a checkbox moves the anchor too";
  EXPECT_EQ(opened.size(), 1) << "nothing else opened";
}

TEST_F(FlatGridViewTest, ShiftClickWithoutAnchorOrWithAnAnchorGoneSelectsOnePhoto) {
  openReview(everythingElse(6));
  auto* view = show<app::FlatGridView>(ReviewTabKind::everythingElse);
  // Without an anchor there is no range to measure, so the click selects its own photo and becomes
  // the anchor for later ones.
  click(4, PhotoCardPart::open, Qt::ShiftModifier);
  EXPECT_EQ(selectedIds(), std::vector<std::int64_t>{4});
  EXPECT_EQ(view->rangeAnchor(), 4) << "the first Shift-click anchors";

  // The cleared selection leaves only what the next click adds. Hiding photo 4 takes it out of the
  // list but does not reset the anchor that still names it.
  state_->clearSelection();
  state_->hideCommitted(4);
  processPostedEvents();
  // With anchor 4 no longer in the list, the range shrinks to the clicked photo. Selecting
  // everything between the old place of 4 and photo 2 would have added photo 3 as well.
  click(2, PhotoCardPart::open, Qt::ShiftModifier);
  EXPECT_EQ(selectedIds(), std::vector<std::int64_t>{2}) << "the anchor left the list";
  EXPECT_EQ(view->rangeAnchor(), 4) << "and stays where it was";
}

TEST_F(FlatGridViewTest, LongPressSelectsWithoutOpening) {
  openReview(everythingElse(3));
  auto* view = show<app::FlatGridView>(ReviewTabKind::everythingElse);
  QSignalSpy opened(view, &app::ReviewGridView::openPhoto);
  const QPoint at = centreOf(2, PhotoCardPart::open);
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
  // The wait is taken from the platform's own press-and-hold interval plus 100 ms, so the long
  // press fires while the button is still down. With a shorter wait, the release would make this
  // an ordinary click and open the photo.
  QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 100);
  // The release comes at the same spot, so it looks like the end of a click. It must neither open
  // the photo nor undo the selection the long press made.
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
  processPostedEvents();
  EXPECT_EQ(selectedIds(), std::vector<std::int64_t>{2});
  EXPECT_EQ(opened.size(), 0);
}

TEST_F(FlatGridViewTest, KeepAndDeleteToggleThroughTheReview) {
  openReview(everythingElse(2));
  // The returned pointer is not needed: show also leaves the view in view_, which the last
  // expectation reads.
  show<app::FlatGridView>(ReviewTabKind::everythingElse);
  click(1, PhotoCardPart::delete_);
  EXPECT_EQ(indexMarks(), (std::map<std::int64_t, std::string>{{1, "delete"}}));
  click(1, PhotoCardPart::delete_);
  EXPECT_TRUE(indexMarks().empty()) << "pressing delete again clears the mark";
  click(2, PhotoCardPart::keep);
  // The keep mark is already set, so this press has to be ignored. Were it accepted, photo 2 would
  // read "delete" or lose its mark.
  click(2, PhotoCardPart::delete_);
  EXPECT_EQ(indexMarks(), (std::map<std::int64_t, std::string>{{2, "keep"}})) << "delete is disabled while kept";
  EXPECT_FALSE(view_->partRect(2, PhotoCardPart::keepOnly).has_value()) << "flat cards have no keep-only-this";
}

TEST_F(FlatGridViewTest, EachCardStateHasItsTooltips) {
  struct Case {
    const char* name;
    std::optional<std::string> decision;
    PhotoCardPart part;
    QString tooltip;
  };
  // The tooltip of a button depends on the photo's decision and says what a press would do, so the
  // same button reads "Keep" or "Undo keep". Delete on a kept photo is disabled, yet it still
  // answers with how to enable it.
  const std::vector<Case> cases = {
      {"undecided keep", std::nullopt, PhotoCardPart::keep, "Keep"},
      {"undecided delete", std::nullopt, PhotoCardPart::delete_, "Mark for deletion"},
      {"kept keep", "keep", PhotoCardPart::keep, "Undo keep"},
      {"kept delete", "keep", PhotoCardPart::delete_, "Click Keep to clear it before deleting"},
      {"deleted delete", "delete", PhotoCardPart::delete_, "Undo delete mark"},
      {"keeper badge", std::nullopt, PhotoCardPart::keeperBadge, "Suggested keeper"},
      {"low-quality badge", std::nullopt, PhotoCardPart::qualityBadge, "Low quality"},
  };
  for (const Case& c : cases) {
    // Every case needs its own decision on photo 1, so everything is rebuilt. The view goes before
    // the state it shows, and fresh services keep a mark from the previous case out of the next.
    view_.reset();
    state_.reset();
    renewServices();
    // The screenshots tab shows every badge but the screenshot one.
    bridge::PhotoDto shot = photo(1, {.keeper = true, .unusable = true, .decision = c.decision});
    shot.isScreenshot = true;
    bridge::ScanSummaryDto summary;
    summary.screenshots = {shot};
    openReview(summary);
    auto* view = show<app::FlatGridView>(ReviewTabKind::screenshots);
    EXPECT_FALSE(view->partRect(1, PhotoCardPart::screenshotBadge).has_value()) << c.name;
    const QPoint at = centreOf(1, c.part);
    // The help event is what Qt sends once the pointer has rested on a widget. Sending it directly
    // takes the same path through the view without waiting for the tooltip delay.
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), c.tooltip) << c.name;
    QToolTip::hideText();
  }
}

TEST_F(FlatGridViewTest, HoverShowsTheCheckboxAndASelectionShowsItOnEveryCard) {
  openReview(everythingElse(3));
  auto* view = show<app::FlatGridView>(ReviewTabKind::everythingElse);
  EXPECT_FALSE(view->partRect(1, PhotoCardPart::checkbox).has_value());
  hover(centreOf(1, PhotoCardPart::open));
  EXPECT_TRUE(view->partRect(1, PhotoCardPart::checkbox).has_value()) << "hovering shows the checkbox";
  EXPECT_FALSE(view->partRect(2, PhotoCardPart::checkbox).has_value());
  click(1, PhotoCardPart::checkbox);
  // Moves the pointer into the corner of the viewport, away from photo 1, so the checkboxes found
  // below are there because of the selection and not because of hovering.
  hover(QPoint(2, 2));
  for (const std::int64_t id : {1, 2, 3}) {
    EXPECT_TRUE(view->partRect(id, PhotoCardPart::checkbox).has_value()) << "photo " << id;
  }
}

// The region a widget paints from its creation on.
class PaintedRegion : public QObject {
 public:
  // The filter collects from this moment on. Qt drops it when this object is destroyed, so a
  // PaintedRegion on the stack may go before the widget it watches.
  explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
  // Returns what was painted since the previous call and starts again from an empty region.
  // Pending update requests are delivered first: otherwise a repaint asked for by one change would
  // be counted with the next.
  QRegion take() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    return std::exchange(painted_, QRegion());
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Regions are added up, since one change may reach the widget as several paint events.
    if (event->type() == QEvent::Paint) painted_ += static_cast<QPaintEvent*>(event)->region();
    // Returning false lets the event go on to the widget, which therefore still paints as usual.
    return false;
  }

 private:
  QRegion painted_;
};

TEST_F(FlatGridViewTest, AMarkOrASelectionRepaintsOnlyTheCardsItChanges) {
  openReview(everythingElse(8));
  auto* view = show<app::FlatGridView>(ReviewTabKind::everythingElse);
  // Held by reference, which suits the changes below: they mark and select photos but add or
  // remove none, so places 0 to 7 keep their photos throughout.
  const auto& photos = view->photos();
  const auto tile = [&](std::size_t index) { return view->gridLayout().tile(int(index)).toAlignedRect(); };
  // The tile grown by 6 px on each side, to allow for the card's shadow. One rectangle is enough
  // because each case that repaints a single card changes the one at place 2.
  const QRect withShadow = tile(2).adjusted(-6, -6, 6, 6);
  // The thumbnails (missing files) have failed and their cards show it.
  for (int turn = 0; turn < 500 && !app::ImageLoader::instance().isIdle(); ++turn) QTest::qWait(5);
  processPostedEvents();
  PaintedRegion painted(view->viewport());
  // Discards what was painted up to here, so the first case is judged by its own repaints alone.
  painted.take();

  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::size_t> repainted;  // the cards painted again, by place
  };
  // The cases run in order on one view and build on each other. The first selection brings up the
  // checkboxes on all eight cards; because they are then showing, the second one changes a single
  // card. The last case presses keep on the photo the first case kept, which clears the mark.
  const std::vector<Case> cases = {
      {"a mark repaints its card", [&] { awaitTask(state_->performAction(photos[2], app::PhotoAction::keep)); }, {2}},
      {"a first selection shows every checkbox",
       [&] { state_->toggleSelected(photos[5], true); },
       {0, 1, 2, 3, 4, 5, 6, 7}},
      {"a second selection repaints its card", [&] { state_->toggleSelected(photos[2], true); }, {2}},
      {"the mark cleared repaints its card",
       [&] { awaitTask(state_->performAction(photos[2], app::PhotoAction::keep)); },
       {2}},
  };
  for (const Case& c : cases) {
    c.change();
    processPostedEvents();
    const QRegion region = painted.take();
    for (std::size_t index = 0; index < photos.size(); ++index) {
      const bool expected = std::find(c.repainted.begin(), c.repainted.end(), index) != c.repainted.end();
      EXPECT_EQ(region.contains(tile(index).center()), expected) << c.name << ", card " << index;
    }
    if (c.repainted.size() == 1) {
      // The test of the centres above would miss a repaint that spills over a neighbour's edge
      // without reaching its centre. Bounding the whole region catches that.
      EXPECT_TRUE(withShadow.contains(region.boundingRect())) << c.name;
    }
  }
}

TEST_F(FlatGridViewTest, AnEmptyTabShowsOnlyItsMessage) {
  openReview(bridge::ScanSummaryDto{});
  auto* view = show<app::FlatGridView>(ReviewTabKind::everythingElse);
  auto* empty = view->findChild<app::EmptyReviewState*>();
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->isVisible());
  EXPECT_EQ(empty->message(), QStringLiteral("Every photo landed in a group or another tab."));
  // The header is found by its object name and must exist, so the failed visibility check below
  // means it is hidden and not merely absent.
  auto* header = view->findChild<QLabel*>(QStringLiteral("review.everythingElseHeader"));
  ASSERT_NE(header, nullptr);
  EXPECT_FALSE(header->isVisible()) << "no header above the empty message";
}

TEST_F(FlatGridViewTest, ANewListKeepsTheScrollOffset) {
  openReview(everythingElse(400));
  auto* view = show<app::FlatGridView>(ReviewTabKind::everythingElse);
  QSignalSpy scrolled(view, &app::ReviewGridView::scrolled);
  view->setScrollOffset(3000);
  EXPECT_EQ(scrolled.size(), 1);
  // Hiding one photo gives the view a new list of 399. Without care for the offset, such a
  // replacement could send the user back to the top.
  state_->hideCommitted(400);
  processPostedEvents();
  EXPECT_EQ(view->photos().size(), 399u);
  EXPECT_EQ(view->scrollOffset(), 3000);
}

TEST_F(FlatGridViewTest, AViewMadeAgainStartsWhereItsTabWasLeft) {
  openReview(everythingElse(400));
  app::ScrollPositions positions;
  auto* view = show<app::FlatGridView>(ReviewTabKind::everythingElse);
  // The positions are handed over before the scrolling, so the offset set next is recorded under
  // the tab's key.
  view->setScrollPositions(&positions);
  view->setScrollOffset(2500);
  EXPECT_EQ(positions.offset(QStringLiteral("review.everythingElse")), 2500);
  // The first view is not used from here on. The second can know about 2500 only through the
  // positions it is given, which shows that the offset outlives the view.
  auto* again = show<app::FlatGridView>(ReviewTabKind::everythingElse);
  again->setScrollPositions(&positions);
  EXPECT_EQ(again->scrollOffset(), 2500);
  EXPECT_FALSE(positions.offset(QStringLiteral("review.screenshots")).has_value()) << "each tab its own key";
}

}  // namespace
}  // namespace tovrin::testing
