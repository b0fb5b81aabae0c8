// The review grids with the keyboard alone: the arrow keys, Home and End move the focus
// between cards and copy rows (a ring shows where), Space selects the focused card, Enter
// opens its photo, K and D or Delete mark it as the swipe review's keys do.
#include <gtest/gtest.h>

#include <QImage>

#include "app/widgets/review_grid/review_grid_fixture.h"
#include "theme/theme.h"
#include "widgets/review_grid/grid_focus_navigation.h"

namespace tovrin::testing {
namespace {

using app::FocusMove;
using app::PhotoAction;
using app::ReviewTabKind;

// Sends real key events to the view and reads back the focused item and the marks. The tests
// depend on the order of their key presses, since each key starts from where the one before left
// the focus.
class ReviewGridKeyboardTest : public ReviewGridTest {
 protected:
  void press(int key) {
    QTest::keyClick(view_.get(), Qt::Key(key));
    processPostedEvents();
  }
  // Returns -1 when nothing is focused, which matches no photo here because the tests number their
  // photos from 1.
  std::int64_t focusedPhoto() const {
    const std::optional<app::GridItem> item = view_->focusedItem();
    return item ? item->photoId : -1;
  }
  std::optional<PhotoAction> markOf(std::int64_t id) const { return state_->decisions().value(id); }
};

TEST(GridFocusNavigation, ArrowsFollowReadingOrderAndRows) {
  // Two rows of unequal cards, then a wide one alone: 0 1 2 / 3 4 / 5.
  const std::vector<QRectF> stops{{0, 0, 100, 50},  {108, 0, 60, 50},   {176, 0, 200, 50},
                                  {0, 58, 200, 50}, {208, 58, 150, 50}, {0, 116, 400, 50}};
  struct Case {
    const char* name;
    // Empty means that nothing has the focus yet.
    std::optional<std::size_t> from;
    FocusMove move;
    std::size_t to;
  };
  // Up and down compare horizontal centres: 50, 138 and 276 in the top row, 100 and 283 in the
  // middle, 200 at the bottom. Down from 2 (276) is 176 from stop 3 but 7 from stop 4, so 4 wins.
  // Up from 5 (200) is 100 from stop 3 and 83 from stop 4, so 4 again.
  const Case cases[] = {
      {"right steps on", 1, FocusMove::right, 2},
      {"right crosses to the next row", 2, FocusMove::right, 3},
      {"right stays on the last", 5, FocusMove::right, 5},
      {"left stays on the first", 0, FocusMove::left, 0},
      {"down goes to the card below, nearest across", 2, FocusMove::down, 4},
      {"down from the middle of a short card", 1, FocusMove::down, 3},
      {"up from a wide card: the centre nearest across", 5, FocusMove::up, 4},
      {"up stays in the top row", 1, FocusMove::up, 1},
      {"down stays in the bottom row", 5, FocusMove::down, 5},
      {"home", 4, FocusMove::first, 0},
      {"end", 1, FocusMove::last, 5},
      {"no focus yet: the first", std::nullopt, FocusMove::down, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(app::nextFocusStop(stops, c.from, c.move), c.to) << c.name;
  // With no stops there is nothing to focus, so the result is empty rather than index 0.
  EXPECT_EQ(app::nextFocusStop({}, std::nullopt, FocusMove::right), std::nullopt);
}

TEST_F(ReviewGridKeyboardTest, ArrowsMoveTheFocusBetweenCardsOfTheFlatGrid) {
  openReview(everythingElse(10));
  auto* view = show<app::FlatGridView>(ReviewTabKind::everythingElse);
  // The steps below hold only for four columns, with rows 1 to 4, 5 to 8, and 9 and 10; another
  // width would make every vertical step wrong.
  ASSERT_EQ(view->gridLayout().columns(), 4);
  view->setFocus();
  processPostedEvents();
  ASSERT_TRUE(view->hasFocus()) << "the grid takes the keyboard focus";
  EXPECT_EQ(focusedPhoto(), 1) << "the focus starts on the first card in sight";

  // The steps run on from each other. Left from 5 crosses back to 4, the end of the row above.
  // Down from 8 has no card straight below in the short last row, so it lands on 10, the nearest
  // one.
  const std::pair<int, std::int64_t> steps[] = {
      {Qt::Key_Right, 2}, {Qt::Key_Down, 6},  {Qt::Key_Left, 5}, {Qt::Key_Left, 4},
      {Qt::Key_Up, 4},  // the top row: stays
      {Qt::Key_Down, 8},  {Qt::Key_Down, 10}, {Qt::Key_Home, 1}, {Qt::Key_End, 10},
  };
  for (const auto& [key, expected] : steps) {
    press(key);
    EXPECT_EQ(focusedPhoto(), expected) << "after key " << key;
  }
}

TEST_F(ReviewGridKeyboardTest, AClickTakesTheFocusToTheClickedCard) {
  openReview(everythingElse(10));
  show<app::FlatGridView>(ReviewTabKind::everythingElse);
  // The view has not been given the focus beforehand, so the click has to bring it. Had the focus
  // started on photo 1 as usual, the Right key below would reach 2 and not 8.
  click(7, app::PhotoCardPart::keep);
  EXPECT_TRUE(view_->hasFocus());
  EXPECT_EQ(focusedPhoto(), 7) << "not the first card in sight";
  press(Qt::Key_Right);
  EXPECT_EQ(focusedPhoto(), 8) << "the keys go on from there";
}

TEST_F(ReviewGridKeyboardTest, TheFocusedCardScrollsIntoSightAndShowsARing) {
  openReview(everythingElse(40));
  auto* view = show<app::FlatGridView>(ReviewTabKind::everythingElse, {900, 500});
  view->setFocus();
  processPostedEvents();
  const QColor ring = app::Theme::instance().color(app::ColorRole::primary);
  const auto ringShown = [&] {
    const std::optional<app::GridItem> item = view->focusedItem();
    if (!item) return false;
    const QImage pixels = view->viewport()->grab().toImage();
    // The item's rectangle is in the grid's own coordinates; it must be converted with the current
    // scroll position before it can be compared with the grabbed pixels.
    const QRect card = view->toViewport(item->rect);
    // Looks at the five pixels left of the card, at half its height, and takes one exact match as
    // the ring. For a card whose left edge is at 20, these are columns 19 down to 15.
    for (int dx = 1; dx <= 5; ++dx) {
      if (pixels.pixelColor(card.left() - dx, card.center().y()) == ring) return true;
    }
    return false;
  };
  EXPECT_TRUE(ringShown()) << "a ring beside the focused card";

  press(Qt::Key_End);
  EXPECT_EQ(focusedPhoto(), 40);
  // Converted only after the End key, since scrolling changes where the card lies in the viewport.
  // The whole card must be visible, not just an edge.
  const QRect last = view->toViewport(view->focusedItem()->rect);
  EXPECT_TRUE(view->viewport()->rect().contains(last)) << "the last card scrolled into sight";
  EXPECT_TRUE(ringShown());

  view->clearFocus();
  processPostedEvents();
  EXPECT_FALSE(ringShown()) << "no ring without the keyboard focus";
}

TEST_F(ReviewGridKeyboardTest, SpaceSelectsEnterOpensAndLettersMark) {
  openReview(everythingElse(6));
  auto* view = show<app::FlatGridView>(ReviewTabKind::everythingElse);
  QSignalSpy opened(view, &app::ReviewGridView::openPhoto);
  view->setFocus();
  press(Qt::Key_Right);  // photo 2

  press(Qt::Key_Space);
  EXPECT_EQ(selectedIds(), std::vector<std::int64_t>{2});
  press(Qt::Key_Space);
  EXPECT_TRUE(selectedIds().empty()) << "Space again clears it";

  press(Qt::Key_Return);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0][0].value<bridge::PhotoDto>().id, 2);

  // K is pressed twice on purpose: unlike the keep button, whose second press takes the mark back,
  // the key leaves the mark in place.
  press(Qt::Key_K);
  EXPECT_EQ(markOf(2), PhotoAction::keep);
  press(Qt::Key_K);
  EXPECT_EQ(markOf(2), PhotoAction::keep) << "K marks; it never clears";
  press(Qt::Key_D);
  EXPECT_EQ(markOf(2), PhotoAction::keep) << "a photo marked keep is not deleted (its delete button is disabled)";

  // Marking does not move the focus, so Right goes from photo 2 to 3, and the next Right to 4.
  press(Qt::Key_Right);
  press(Qt::Key_D);
  EXPECT_EQ(markOf(3), PhotoAction::delete_);
  press(Qt::Key_Right);
  press(Qt::Key_Delete);
  EXPECT_EQ(markOf(4), PhotoAction::delete_) << "Delete marks as D does";
  press(Qt::Key_Delete);
  EXPECT_EQ(markOf(4), PhotoAction::delete_);
  // Repeated and refused keys must leave no trace in the stored marks either: one entry for each
  // of the three photos, and nothing for the others.
  EXPECT_EQ(indexMarks(), (std::map<std::int64_t, std::string>{{2, "keep"}, {3, "delete"}, {4, "delete"}}));
}

TEST_F(ReviewGridKeyboardTest, GroupedTabsReachCardsCopyRowsAndAcceptButtons) {
  bridge::ScanSummaryDto summary;
  // Only the second group has a flagged keeper. The Down keys walk 11, 12, 13, then the accept
  // button of that group, then 21.
  summary.groups = {exactGroup(1, {photo(11), photo(12), photo(13)}),
                    exactGroup(2, {photo(21, {.keeper = true}), photo(22)})};
  openReview(summary);
  auto* view = show<app::GroupedGridView>(ReviewTabKind::exactDuplicates, {900, 900});
  QSignalSpy opened(view, &app::ReviewGridView::openPhoto);
  view->setFocus();
  processPostedEvents();
  EXPECT_EQ(focusedPhoto(), 11) << "the first copy row";

  press(Qt::Key_Down);
  EXPECT_EQ(focusedPhoto(), 12);
  press(Qt::Key_K);
  EXPECT_EQ(markOf(12), PhotoAction::keep);
  press(Qt::Key_Enter);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0][0].value<bridge::PhotoDto>().id, 12);
  // Space is ignored here but the focus stays on 12, so the two Down keys that follow pass 13 and
  // reach the button.
  press(Qt::Key_Space);
  EXPECT_TRUE(selectedIds().empty()) << "copies of an exact group are not selectable";

  press(Qt::Key_Down);
  press(Qt::Key_Down);
  // Asserted first because the next check dereferences the item.
  ASSERT_TRUE(view->focusedItem().has_value());
  EXPECT_EQ(view->focusedItem()->kind, app::GridHit::Kind::acceptSuggestion)
      << "the next group's accept button stands between the groups";
  // On the button, Enter acts on the group and not on a photo: it marks the suggested keeper, 21.
  // The focus stays there, so one more Down reaches that photo's row.
  press(Qt::Key_Return);
  EXPECT_EQ(markOf(21), PhotoAction::keep) << "Enter pressed the accept button";
  press(Qt::Key_Down);
  EXPECT_EQ(focusedPhoto(), 21);
}

}  // namespace
}  // namespace tovrin::testing
