// The swipe review's rules apart from its widgets: the walks over the reel, the key table,
// the keeper reveal's timing, the frame looks and the layout measures.
#include <gtest/gtest.h>

#include <QHash>

#include "screens/swipe_review/keeper_reveal.h"
#include "screens/swipe_review/reel_frame_look.h"
#include "screens/swipe_review/swipe_keys.h"
#include "screens/swipe_review/swipe_layout_rules.h"
#include "screens/swipe_review/swipe_reel.h"

namespace tovrin::app {
namespace {

using namespace swipe_layout;

// Sets the id and a path made from it and leaves the rest at its defaults; the reel tests tell
// photos apart by id, so ids must be unique within one reel.
bridge::PhotoDto photo(std::int64_t id) {
  bridge::PhotoDto p;
  p.id = id;
  p.path = "/photos/" + std::to_string(id) + ".jpg";
  return p;
}

// Keeps the members in the order given, which the reel tests rely on when they turn ids into
// indexes.
bridge::GroupDto group(std::int64_t id, std::vector<std::int64_t> members) {
  bridge::GroupDto g;
  g.id = id;
  g.kind = "similar";
  for (const std::int64_t member : members) g.photos.push_back(photo(member));
  return g;
}

// Stands in for the review's decisions. The lookup holds a pointer to this object, so the object
// must outlive it; `Marks{}.lookup()` written inside a call is fine, as the temporary lives until
// the full expression ends.
struct Marks {
  QHash<std::int64_t, PhotoAction> marks;
  DecisionLookup lookup() const {
    return [this](std::int64_t id) -> std::optional<PhotoAction> {
      // `value()` alone would return a default action for an unknown id, and an undecided photo
      // would look marked.
      if (!marks.contains(id)) return std::nullopt;
      return marks.value(id);
    };
  }
};

// Three groups: 1 = {11, 12}, 2 = {21, 22, 23}, 3 = {31, 32}.
SwipeReel threeGroups() {
  // The reel lays the groups end to end, so group 1 has indexes 0 and 1, group 2 has 2 to 4 and
  // group 3 has 5 and 6. The expected numbers below are these indexes, not photo ids.
  return SwipeReel(std::vector<bridge::GroupDto>{group(1, {11, 12}), group(2, {21, 22, 23}), group(3, {31, 32})}, {});
}

TEST(SwipeReel, KeepsTheTabsOrderWithEachPhotosPlaceInItsGroup) {
  const SwipeReel grouped = threeGroups();
  ASSERT_EQ(grouped.size(), 7);
  // Index 3 is photo 22, the second of its group. The group's ordinal counts from 1 but the index
  // in the group from 0, so the entry has ordinal 2 and index 1. Ordinal 0 is left for photos
  // without a group.
  const SwipeReelEntry& third = grouped.at(3);
  EXPECT_EQ(third.photo.id, 22);
  EXPECT_EQ(third.groupOrdinal, 2);
  EXPECT_EQ(third.indexInGroup, 1);
  EXPECT_EQ(third.groupSize, 3);
  EXPECT_EQ(grouped.groupOf(third).id, 2);
  // The slice is half open: 2 to 5 covers indexes 2, 3 and 4. It is asked for by the index of a
  // photo, not by the number of the group.
  EXPECT_EQ(grouped.groupSlice(3).begin, 2);
  EXPECT_EQ(grouped.groupSlice(3).end, 5);

  const SwipeReel flat(std::nullopt, {photo(5), photo(6)});
  EXPECT_FALSE(flat.at(1).hasGroup());
  EXPECT_EQ(flat.at(1).groupOrdinal, 0);
  EXPECT_EQ(flat.initialIndex(6), 1);
  EXPECT_EQ(flat.initialIndex(99), 0) << "a start photo missing from the reel starts at the first";
  // With no photos, "every photo is decided" would be true by default, so emptiness has to be
  // ruled out first.
  EXPECT_FALSE(SwipeReel(std::nullopt, {}).allDecided(Marks{}.lookup())) << "an empty reel is not decided";
}

// The search begins after the start, wraps once and stops before coming back to it. From index 2
// with photos 4 and 2 kept, it passes index 3 and lands on 0. When the start is the one undecided
// photo left, the answer is empty, so a caller cannot be sent to where it already is. A delete
// mark counts as decided just like a keep.
TEST(SwipeReel, NextUndecidedWrapsAndNeverGivesItsStart) {
  const SwipeReel reel(std::nullopt, {photo(1), photo(2), photo(3), photo(4)});
  struct Case {
    const char* name;
    QHash<std::int64_t, PhotoAction> marks;
    int from;
    std::optional<int> expected;
  } cases[] = {
      {"the next one", {}, 0, 1},
      {"past the end back to an earlier one", {{4, PhotoAction::keep}, {2, PhotoAction::keep}}, 2, 0},
      {"only the start is undecided",
       {{1, PhotoAction::keep}, {2, PhotoAction::keep}, {4, PhotoAction::delete_}},
       2,
       std::nullopt},
      {"all decided",
       {{1, PhotoAction::keep}, {2, PhotoAction::keep}, {3, PhotoAction::keep}, {4, PhotoAction::keep}},
       3,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Marks marks{c.marks};
    EXPECT_EQ(reel.nextUndecidedIndex(c.from, marks.lookup()), c.expected);
  }
}

// A step goes to the neighbouring group, wrapping at both ends, and then picks the photo within
// it. From index 1 with 21 kept, the next group begins at 2, but the landing is 3. Going back from
// 0 with 31 kept reaches group 3 and lands on 6. A group with nothing undecided is not skipped:
// its first photo is taken.
TEST(SwipeReel, GroupLandingsWrapToTheFirstUndecidedElseTheFirstPhoto) {
  const SwipeReel reel = threeGroups();
  struct Case {
    const char* name;
    QHash<std::int64_t, PhotoAction> marks;
    int from;
    // Counts in groups, not photos: +1 from index 0 skips index 1 and gives 2.
    int direction;
    std::optional<int> expected;
  } cases[] = {
      {"next group, first photo", {}, 0, +1, 2},
      {"next group, its first undecided", {{21, PhotoAction::keep}}, 1, +1, 3},
      {"last group to the first", {}, 5, +1, 0},
      {"last group to the first, all decided there", {{11, PhotoAction::keep}, {12, PhotoAction::delete_}}, 6, +1, 0},
      {"first group back to the last", {{31, PhotoAction::keep}}, 0, -1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Marks marks{c.marks};
    EXPECT_EQ(reel.neighborGroupLanding(c.from, c.direction, marks.lookup()), c.expected);
  }
  const SwipeReel single(std::vector<bridge::GroupDto>{group(1, {1, 2})}, {});
  // With one group the wrap would lead back into the same group, so the answer is empty; a reel
  // without groups has nowhere to go either.
  EXPECT_EQ(single.neighborGroupLanding(0, +1, Marks{}.lookup()), std::nullopt);
  const SwipeReel flat(std::nullopt, {photo(1), photo(2)});
  EXPECT_EQ(flat.neighborGroupLanding(0, +1, Marks{}.lookup()), std::nullopt);
}

// The table pins which conditions come before the key itself. Auto-repeat rejects even Escape and
// undo, so holding a key cannot run through several photos. Escape then works with a modifier and
// on the done page. Undo needs Control or Meta without Shift, and something to undo. The Down row
// carries the keypad modifier, which Qt sets on arrow keys on some platforms, and must still be
// accepted.
TEST(SwipeKeys, PressesOnlyWithControlOrMetaForUndoAndNothingElse) {
  const SwipeKeyContext grouped{.isDone = false, .hasGroup = true, .canUndo = true};
  const SwipeKeyContext flat{.isDone = false, .hasGroup = false, .canUndo = false};
  // Undo is available here to show that the done page still accepts it while leaving the decision
  // and details keys alone.
  const SwipeKeyContext done{.isDone = true, .hasGroup = false, .canUndo = true};
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    SwipeKeyContext context;
    SwipeKeyCommand expected;
  } cases[] = {
      {"Escape with any modifier", Qt::Key_Escape, Qt::ShiftModifier, false, flat, SwipeKeyCommand::close},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, false, grouped, SwipeKeyCommand::undo},
      {"Meta+Z", Qt::Key_Z, Qt::MetaModifier, false, grouped, SwipeKeyCommand::undo},
      {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, false, grouped, SwipeKeyCommand::notHandled},
      {"Meta+Shift+Z", Qt::Key_Z, Qt::MetaModifier | Qt::ShiftModifier, false, grouped, SwipeKeyCommand::notHandled},
      {"Ctrl+Z without anything to undo", Qt::Key_Z, Qt::ControlModifier, false, flat, SwipeKeyCommand::notHandled},
      {"Ctrl with another key", Qt::Key_K, Qt::ControlModifier, false, grouped, SwipeKeyCommand::notHandled},
      {"Up, grouped", Qt::Key_Up, Qt::NoModifier, false, grouped, SwipeKeyCommand::previousGroup},
      {"Down, grouped", Qt::Key_Down, Qt::KeypadModifier, false, grouped, SwipeKeyCommand::nextGroup},
      {"Up, flat", Qt::Key_Up, Qt::NoModifier, false, flat, SwipeKeyCommand::notHandled},
      {"Down, flat", Qt::Key_Down, Qt::NoModifier, false, flat, SwipeKeyCommand::notHandled},
      {"I", Qt::Key_I, Qt::NoModifier, false, flat, SwipeKeyCommand::openDetails},
      {"Right", Qt::Key_Right, Qt::NoModifier, false, flat, SwipeKeyCommand::keep},
      {"K", Qt::Key_K, Qt::NoModifier, false, flat, SwipeKeyCommand::keep},
      {"Left", Qt::Key_Left, Qt::NoModifier, false, flat, SwipeKeyCommand::markDelete},
      {"D", Qt::Key_D, Qt::NoModifier, false, flat, SwipeKeyCommand::markDelete},
      {"another letter", Qt::Key_X, Qt::NoModifier, false, flat, SwipeKeyCommand::notHandled},
      {"a held Right repeats nothing", Qt::Key_Right, Qt::NoModifier, true, flat, SwipeKeyCommand::notHandled},
      {"a held Escape repeats nothing", Qt::Key_Escape, Qt::NoModifier, true, flat, SwipeKeyCommand::notHandled},
      {"a held Ctrl+Z repeats nothing", Qt::Key_Z, Qt::ControlModifier, true, grouped, SwipeKeyCommand::notHandled},
      {"done: Right is left alone", Qt::Key_Right, Qt::NoModifier, false, done, SwipeKeyCommand::notHandled},
      {"done: I is left alone", Qt::Key_I, Qt::NoModifier, false, done, SwipeKeyCommand::notHandled},
      {"done: Escape closes", Qt::Key_Escape, Qt::NoModifier, false, done, SwipeKeyCommand::close},
      {"done: Ctrl+Z undoes", Qt::Key_Z, Qt::ControlModifier, false, done, SwipeKeyCommand::undo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(swipeKeyCommand(c.key, c.modifiers, c.autoRepeat, c.context), c.expected);
  }
}

// Frames start 80 ms apart with the keeper first: photo 2 at 0, 1 at 80, 3 at 160 and 4 at 240.
// Each takes 180 ms, so photo 1 is half-way at 170 and finished at 260, and the last ends at 420,
// which is the total. A frame stays at 0 before its start and at 1 after its end.
TEST(KeeperReveal, EachFrameTurnsEightyMillisecondsAfterTheOneBeforeOverOneHundredEighty) {
  // Keeper 2 among 1..4: the keeper turns first, then 1, 3, 4 in group order.
  const KeeperReveal reveal(2, {1, 2, 3, 4});
  ASSERT_EQ(reveal.totalMs(), 80 * 3 + 180);
  // The reveal takes its progress as a fraction of the total, while the table is written in
  // milliseconds; 90 ms of 420 becomes about 0.214.
  const auto at = [&](std::int64_t id, int ms) { return reveal.valueFor(id, qreal(ms) / reveal.totalMs()); };
  // Written out here so that the expected curve does not come from the code under test. Half-way
  // in time gives 1 - 0.125 = 0.875.
  const auto easeOutCubic = [](qreal t) { return 1 - (1 - t) * (1 - t) * (1 - t); };
  struct Case {
    std::int64_t id;
    int ms;
    qreal expected;
  } cases[] = {
      {2, 0, 0.0},
      {2, 90, easeOutCubic(0.5)},
      {2, 180, 1.0},
      {2, 400, 1.0},
      {1, 80, 0.0},
      {1, 170, easeOutCubic(0.5)},
      {1, 260, 1.0},
      {3, 160, 0.0},
      {3, 250, easeOutCubic(0.5)},
      {4, 240, 0.0},
      {4, 330, easeOutCubic(0.5)},
      {4, 420, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "photo " << c.id << " at " << c.ms << " ms");
    // The milliseconds go through a division and back, so exact equality could fail on rounding.
    EXPECT_NEAR(at(c.id, c.ms), c.expected, 1e-9);
  }
  EXPECT_TRUE(reveal.covers(4));
  EXPECT_FALSE(reveal.covers(9));
  // A photo outside the reveal stays at 0 even at its end, so the value alone cannot tell "not
  // begun" from "not taking part"; `covers()` does.
  EXPECT_EQ(reveal.valueFor(9, 1.0), 0.0);
  EXPECT_EQ(KeeperReveal::totalMs(1), 180);
}

// A running reveal overrides both the mark and the current photo's white border. At 0.0 a photo
// marked keep still looks undecided, which is not the same as leaving `revealed` out, where the
// mark shows at once. At 0.5 a photo that is not the keeper has half the delete layer, 40 of 80,
// and a badge at half size. Without a reveal, white wins over the colour of the mark.
TEST(ReelFrameLook, ShowsTheMarkOrWhatARevealTurnsTo) {
  const QColor keep = reel_colors::keep();
  const QColor remove = reel_colors::remove();
  struct Case {
    const char* name;
    ReelFrameState state;
    std::optional<PhotoAction> shown;
    QColor border;
    int borderWidth;
    int deleteAlpha;
    qreal badge;
  } cases[] = {
      {"undecided", {}, std::nullopt, Qt::transparent, 2, 0, 0},
      {"undecided, current", {.isCurrent = true}, std::nullopt, Qt::white, 2, 0, 0},
      {"marked delete", {.decision = PhotoAction::delete_}, PhotoAction::delete_, remove, 2, 80, 1},
      {"marked keep, current in the panel",
       {.decision = PhotoAction::keep, .isCurrent = true, .inPanel = true},
       PhotoAction::keep,
       Qt::white,
       3,
       0,
       1},
      {"reveal not begun", {.decision = PhotoAction::keep, .revealed = 0.0}, std::nullopt, Qt::transparent, 2, 0, 0},
      {"reveal half-way to delete", {.revealed = 0.5}, PhotoAction::delete_, QColor(229, 72, 77, 128), 2, 40, 0.5},
      {"reveal of the keeper done, current",
       {.revealed = 1.0, .isRevealKeeper = true, .isCurrent = true},
       PhotoAction::keep,
       keep,
       2,
       0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReelFrameLook look = reelFrameLook(c.state);
    EXPECT_EQ(look.shownDecision, c.shown);
    // `rgb()` leaves the alpha out, so it is compared separately. There a difference of 1 is
    // allowed, since half of 255 is 127.5 and may be rounded either way.
    EXPECT_EQ(look.borderColour.rgb(), c.border.rgb());
    EXPECT_NEAR(look.borderColour.alpha(), c.border.alpha(), 1);
    EXPECT_EQ(look.borderWidth, c.borderWidth);
    EXPECT_EQ(look.deleteLayerAlpha, c.deleteAlpha);
    EXPECT_DOUBLE_EQ(look.badgeScale, c.badge);
  }
  EXPECT_DOUBLE_EQ(reelFrameLook({.inPanel = true}).opacity, 0.68);
  EXPECT_EQ(reelFrameLook({.isCurrent = true}).raise, 2);
}

// The side panel appears from a width of 900 whatever the height, or in a short window that is
// wider than high: 800 x 450 has it, 450 x 450 does not. For grouped photos the chrome below is 92
// with the panel and 212 without it. A flat entry gets 192 in all these windows, even where a
// grouped one would have the panel.
TEST(SwipeLayout, SidePanelAndChromeByWindow) {
  struct Case {
    QSize window;
    bool sidePanel;
    int groupedChrome;
  } cases[] = {
      {{1000, 700}, true, 92}, {{899, 700}, false, 212},
      {{800, 450}, true, 92},  {{450, 450}, false, 212},  // short but not wider than high
      {{900, 1200}, true, 92},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.window.width() << " x " << c.window.height());
    EXPECT_EQ(useSidePanel(c.window), c.sidePanel);
    EXPECT_EQ(bottomChromeHeight(true, c.window), c.groupedChrome);
    EXPECT_EQ(bottomChromeHeight(false, c.window), 192) << "a flat entry never stands beside the panel";
  }
  // The gap changes exactly at 600.
  EXPECT_EQ(decisionRowGap(600), 28);
  EXPECT_EQ(decisionRowGap(599), 8);
  // The row holds two gaps: 2 x 28 = 56 here and 2 x 8 = 16 below, where the flag adds another 72.
  EXPECT_EQ(decisionRowNeededWidth(50, 40, 28, false), 50 + 40 + 132 + 56);
  EXPECT_EQ(decisionRowNeededWidth(50, 40, 8, true), 50 + 40 + 132 + 16 + 72);
}

// A frame takes 66 and the strip 14 more, so 14 frames need 924 + 14 = 938 and scroll in 700,
// while 10 need 674 and fit.
TEST(SwipeLayout, FilmstripScrollsOnlyWhenItsFramesOverflowAndCentresTheCurrentOne) {
  EXPECT_EQ(filmstripNeededWidth(14), 938);
  EXPECT_TRUE(filmstripScrolls(14, 700));
  EXPECT_EQ(filmstripNeededWidth(10), 674);
  EXPECT_FALSE(filmstripScrolls(10, 700));

  const int max = filmstripMaxScroll(14, 700);
  // The scrolled content is measured with 20 around the frames instead of 14, so the furthest
  // scroll is 944 - 700 = 244 and not 238.
  EXPECT_EQ(max, 14 * 66 + 20 - 700);
  struct Case {
    int current;
    int expected;
  } cases[] = {{0, 0}, {1, 0}, {7, 7 * 66 + 10 - 350 + 30}, {13, max}};
  // The target puts the middle of the current frame at the middle of the view, then keeps it
  // between 0 and the maximum. Frame 7 has its middle at 462 + 10 + 30 = 502, and less 350 that
  // gives 152. Frame 1 would give -244 and stays at 0; frame 13 would give 548 and stops at 244.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    EXPECT_EQ(filmstripScrollTarget(c.current, 700, max), c.expected);
  }
}

}  // namespace
}  // namespace tovrin::app
