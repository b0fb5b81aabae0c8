// The swipe review page on a real review screen and state over fake services, driven by keys
// and buttons: where each decision leads (wrap, done, revisiting, the ways to start, groups),
// the keyboard on the page (also once the photo details closed), undo, the keep-blocked
// message, keep only this with its reveal, and the layouts by window.
#include "app/screens/swipe_review/swipe_review_fixture.h"

#include <QCoreApplication>

#include "packages/ui_kit/kit_button.h"
#include "screens/swipe_review/swipe_decision_row.h"
#include "screens/swipe_review/swipe_filmstrip.h"
#include "screens/swipe_review/swipe_top_bar.h"
#include "support/stepped_animation_driver.h"
#include "support/ui_harness.h"
#include "widgets/swipe_card/details_chip.h"

namespace tovrin::testing {
namespace {

using app::PhotoAction;
using app::ReviewTabKind;
using app::usage::UsageCounter;

// A flat tab (screenshots) of `count` photos, ids 1..count, with the given marks.
bridge::ScanSummaryDto screenshots(int count, std::map<std::int64_t, std::string> marks = {}) {
  bridge::ScanSummaryDto summary;
  for (int id = 1; id <= count; ++id) {
    PhotoFacts facts;
    // Ids without an entry in marks keep the default decision of PhotoFacts, so a test names only
    // the photos that start out marked. An entry for an id above count has no effect.
    if (marks.contains(id)) facts.decision = marks.at(id);
    summary.screenshots.push_back(photo(id, facts));
  }
  summary.totalPhotos = count;
  return summary;
}

// Similar groups of the given sizes: group g's photos are g*10 + 1, g*10 + 2, ...
bridge::ScanSummaryDto similarGroups(std::vector<int> sizes, std::map<std::int64_t, std::string> marks = {}) {
  bridge::ScanSummaryDto summary;
  std::int64_t groupId = 0;
  for (const int size : sizes) {
    // Raised before its first use, so groups count from 1 and the first photo of all is 11. A
    // group may hold ten photos at most: an eleventh in group 1 would get 1 * 10 + 11 = 21, which
    // is also the first photo of group 2.
    ++groupId;
    std::vector<bridge::PhotoDto> members;
    for (int member = 1; member <= size; ++member) {
      const std::int64_t id = groupId * 10 + member;
      // The first member is the keeper of its group, so 11, 21, 31 and so on carry that flag
      // whatever marks says.
      PhotoFacts facts{.keeper = member == 1};
      if (marks.contains(id)) facts.decision = marks.at(id);
      members.push_back(photo(id, facts));
    }
    summary.groups.push_back(similarGroup(groupId, std::move(members)));
  }
  return summary;
}

// The page's own order of photos, which need not be the order of the ids. Tests that depend on
// what comes next read it from here instead of assuming 1, 2, 3.
std::vector<std::int64_t> reelIds(const app::SwipeReviewScreen& page) {
  std::vector<std::int64_t> ids;
  for (const app::SwipeReelEntry& entry : page.reel().entries()) ids.push_back(entry.photo.id);
  return ids;
}

TEST_F(SwipeReviewTest, StartsAtTheClickedPhotoOrTheFirstOrTheDoneView) {
  const std::map<std::int64_t, std::string> allMarked{{1, "keep"}, {2, "delete"}, {3, "keep"}};
  struct Case {
    const char* name;
    std::map<std::int64_t, std::string> marks;
    // The photo clicked to open the page; 99 is an id that no tab of three photos contains.
    std::int64_t start;
    std::optional<std::int64_t> shown;  // none: the done view
    bool revisiting;
  } cases[] = {
      {"the clicked photo of a tab with undecided photos", {{1, "keep"}}, 2, 2, false},
      {"a photo missing from the tab: the first", {}, 99, 0, false},
      {"a decided tab from a photo in it: revisiting", allMarked, 3, 3, true},
      {"a decided tab from a photo not in it: the done view", allMarked, 99, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(screenshots(3, c.marks), ReviewTabKind::screenshots, c.start);
    // A fully decided tab counts as revisiting whether or not the start photo is in it. The last
    // two cases differ only in that photo, and that alone chooses between showing it and the done
    // view.
    EXPECT_EQ(page()->isRevisiting(), c.revisiting);
    EXPECT_EQ(page()->isDone(), !c.shown.has_value());
    EXPECT_EQ(find(QStringLiteral("swipe.done")) != nullptr, !c.shown.has_value());
    if (c.shown) {
      // 0 in the table stands for whichever photo the reel puts first, since the ids begin at 1
      // and the order is the page's to choose.
      const std::int64_t expected = *c.shown == 0 ? reelIds(*page()).front() : *c.shown;
      EXPECT_EQ(shownId(), expected);
    }
  }
}

TEST_F(SwipeReviewTest, AnEmptyTabShowsTheDoneView) {
  // Opened only to get a complete request to copy. Its photo list is then cleared, which leaves a
  // valid request for a tab with nothing in it.
  open(screenshots(1), ReviewTabKind::screenshots, 1);
  app::SwipeReviewRequest empty = request();
  empty.flatPhotos.clear();
  auto* emptyPage = new app::SwipeReviewScreen(fakes(), std::move(empty));
  // The push yields a task for the page's result. Detaching it lets the test go on while the page
  // stays open, as nothing here waits for that result.
  app::detach(navigator().push<app::SwipeReviewResult>(emptyPage));
  settleEvents();
  EXPECT_TRUE(emptyPage->isDone());
  EXPECT_TRUE(emptyPage->findChild<QWidget*>(QStringLiteral("swipe.done"))->isVisible());
  // Without a current photo, a decision key and a group key must both be harmless and leave the
  // done view standing.
  pressOn(emptyPage, Qt::Key_K);
  pressOn(emptyPage, Qt::Key_Up);
  EXPECT_TRUE(emptyPage->isDone());
}

TEST_F(SwipeReviewTest, EachDecisionMovesToTheNextUndecidedPhotoWrappingThenTheDoneView) {
  open(screenshots(3), ReviewTabKind::screenshots, 1);
  // The first open only reveals the reel order. The second then marks the middle photo and starts
  // at the last one, so the next undecided photo can be reached only by wrapping round.
  const std::vector<std::int64_t> ids = reelIds(*page());
  open(screenshots(3, {{ids[1], "keep"}}), ReviewTabKind::screenshots, ids[2]);

  press(Qt::Key_K);
  EXPECT_EQ(markOf(ids[2]), PhotoAction::keep);
  EXPECT_EQ(shownId(), ids[0]) << "past the end back to the undecided first photo";
  EXPECT_EQ(snackbarText(), QStringLiteral("1 keep"));
  EXPECT_TRUE(snackbarOffersUndo());

  // The first photo was the last one undecided: the middle one came marked and the third was kept
  // above. Deleting it therefore finds nothing left and leads to the done view.
  press(Qt::Key_Left);
  EXPECT_EQ(markOf(ids[0]), PhotoAction::delete_);
  EXPECT_TRUE(page()->isDone());
  EXPECT_EQ(snackbarText(), QStringLiteral("1 pending delete"));
  auto* kept = find<QAbstractButton>(QStringLiteral("swipe.doneKeptChip"));
  auto* pending = find<QAbstractButton>(QStringLiteral("swipe.donePendingDeleteChip"));
  ASSERT_TRUE(kept && pending);
  // Two kept are the middle photo, marked before the page opened, and the third, kept with K. The
  // chips count the marks of the whole tab, not just the decisions made on this page.
  EXPECT_EQ(kept->text(), QStringLiteral("2 kept"));
  EXPECT_EQ(pending->text(), QStringLiteral("1 pending delete"));
}

TEST_F(SwipeReviewTest, RevisitingStepsInReelOrderButVisitsAPhotoUndecidedMeanwhileFirst) {
  // This open serves to read the reel order; the one below starts again at its first photo, so
  // that the steps can be followed from position 0 to 3.
  open(screenshots(4, {{1, "delete"}, {2, "delete"}, {3, "delete"}, {4, "delete"}}), ReviewTabKind::screenshots, 1);
  const std::vector<std::int64_t> ids = reelIds(*page());
  open(screenshots(4, {{1, "delete"}, {2, "delete"}, {3, "delete"}, {4, "delete"}}), ReviewTabKind::screenshots,
       ids[0]);
  ASSERT_TRUE(page()->isRevisiting());

  // K on a photo marked delete replaces the mark with keep. It stays decided, so there is still no
  // undecided photo to prefer and the page takes the next position.
  press(Qt::Key_K);
  EXPECT_EQ(shownId(), ids[1]) << "nothing undecided: the next in reel order";

  // Cleared in the grid meanwhile: visited before the reel order goes on.
  const bridge::PhotoDto fourth = page()->reel().at(3).photo;
  // Applying delete to a photo already marked delete takes the mark away again, which makes the
  // fourth photo the only undecided one.
  auto clearing = state().performAction(fourth, PhotoAction::delete_);
  // The change has to be complete before the next key, or the page would still find nothing
  // undecided and go on to the third photo.
  awaitTask(std::move(clearing));
  // Decides the second photo. The page jumps over the third, which is still marked delete, to the
  // fourth.
  press(Qt::Key_K);
  EXPECT_EQ(shownId(), ids[3]);
  press(Qt::Key_K);
  EXPECT_TRUE(page()->isDone()) << "the last position reached with nothing undecided";
}

TEST_F(SwipeReviewTest, AKeptPhotoRefusesDeleteWithTheMessageAndClearsOnKeep) {
  open(screenshots(2, {{1, "keep"}}), ReviewTabKind::screenshots, 1);
  // The mark has to survive and the message has no undo to offer, because a refused key changes
  // nothing.
  press(Qt::Key_D);
  EXPECT_EQ(markOf(1), PhotoAction::keep);
  EXPECT_EQ(snackbarText(), QStringLiteral("Click Keep again to clear it, then you can delete this photo."));
  EXPECT_FALSE(snackbarOffersUndo());

  // The key has already put up the same text. Without clearing it, the check after the click would
  // pass even if the click did nothing.
  app::SnackbarQueue::of(&navigator()).clearAll();
  auto* deleteButton = find<QAbstractButton>(QStringLiteral("swipe.delete"));
  ASSERT_NE(deleteButton, nullptr);
  EXPECT_FALSE(deleteButton->isEnabled());
  // Through the window, as a pointer does: the click lands on whatever stands there.
  const QPoint centre = deleteButton->mapTo(deleteButton->window(), deleteButton->rect().center());
  // Sent to the native window, not to the button, so that Qt itself picks the receiver at that
  // point. A click given straight to the disabled button would not show what a user's click does
  // there.
  QTest::mouseClick(deleteButton->window()->windowHandle(), Qt::LeftButton, {}, centre);
  settleEvents();
  EXPECT_EQ(snackbarText(), QStringLiteral("Click Keep again to clear it, then you can delete this photo."))
      << "a click on the disabled Delete explains it";

  // Keep on a kept photo takes the mark off instead of setting it again. The page does not move
  // on, since the photo is now undecided, and Delete becomes available.
  click(QStringLiteral("swipe.keep"));
  EXPECT_EQ(markOf(1), std::nullopt);
  EXPECT_EQ(shownId(), 1) << "clearing stays on the photo";
  EXPECT_EQ(snackbarText(), QStringLiteral("Decision cleared."));
  EXPECT_TRUE(snackbarOffersUndo());
  EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("swipe.delete"))->isEnabled());
}

TEST_F(SwipeReviewTest, KeysOnThePage) {
  struct Case {
    const char* name;
    bool flat;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    bool decides;     // the shown photo gets a mark
    bool movesGroup;  // the shown photo is another group's
  } cases[] = {
      {"K keeps", true, Qt::Key_K, Qt::NoModifier, false, true, false},
      {"a held K repeats nothing", true, Qt::Key_K, Qt::NoModifier, true, false, false},
      {"Ctrl+K is not a key of the page", true, Qt::Key_K, Qt::ControlModifier, false, false, false},
      {"Up on a flat tab", true, Qt::Key_Up, Qt::NoModifier, false, false, false},
      {"Down on a flat tab", true, Qt::Key_Down, Qt::NoModifier, false, false, false},
      {"Down on a grouped tab", false, Qt::Key_Down, Qt::NoModifier, false, false, true},
      {"a held Down repeats nothing", false, Qt::Key_Down, Qt::NoModifier, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.flat) {
      open(screenshots(3), ReviewTabKind::screenshots, 1);
    } else {
      open(similarGroups({2, 2}), ReviewTabKind::similar, 11);
    }
    const std::int64_t before = shownId();
    // The group is compared by its ordinal because a decision also changes the shown photo: after
    // K the page is on another photo, but that is not a move between groups.
    const int groupBefore = page()->reel().at(page()->index()).groupOrdinal;
    press(c.key, c.modifiers, c.autoRepeat);
    EXPECT_EQ(markOf(before).has_value(), c.decides);
    EXPECT_EQ(page()->reel().at(page()->index()).groupOrdinal != groupBefore, c.movesGroup);
    // Only a key that does nothing must leave the photo as it was. K moves to the next undecided
    // photo and Down to another group, so those rows are left out of this check.
    if (!c.decides && !c.movesGroup) {
      EXPECT_EQ(shownId(), before);
    }
  }

  // A tab of one group: Up and Down are the page's but lead nowhere.
  open(similarGroups({3}), ReviewTabKind::similar, 12);
  // Photo 12 lies inside the group, not at its start, so a wrap from the group onto itself would
  // show as a jump to another photo.
  const std::int64_t shown = shownId();
  press(Qt::Key_Up);
  press(Qt::Key_Down);
  EXPECT_EQ(shownId(), shown);
  EXPECT_FALSE(find(QStringLiteral("swipe.nextGroup"))) << "no arrows for a single group";

  // I opens the shown photo's details from the bottom.
  press(Qt::Key_I);
  EXPECT_NE(find(QStringLiteral("photoDetails.sheet")), nullptr);
  EXPECT_EQ(countOf(UsageCounter::photoViewerOpened), 1);
}

// Escape closes the photo details and the page hears K and D again at once, without a click on
// the photo: each key goes where the window sends it, to the widget with the keyboard focus.
TEST_F(SwipeReviewTest, KeysReachThePageAgainOnceEscapeClosedTheDetails) {
  open(screenshots(3), ReviewTabKind::screenshots, 1);
  // Qt reports a focus widget only for the active window, so the helper below would find none if
  // the window were not activated and waited for first.
  navigator().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator()));
  // Asks for the focus widget anew at each key, as opening and closing the details moves it. A
  // failed ASSERT leaves only this lambda; the test itself runs on with the failure recorded.
  const auto pressOnFocus = [](int key) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "nothing has the keyboard focus";
    QTest::keyClick(focused, static_cast<Qt::Key>(key));
    settleEvents();
  };
  pressOnFocus(Qt::Key_I);
  ASSERT_NE(find(QStringLiteral("photoDetails.sheet")), nullptr);
  pressOnFocus(Qt::Key_Escape);
  // The sheet must be gone before the focus is looked at, or the check below would describe the
  // focus of the open sheet.
  ASSERT_EQ(find(QStringLiteral("photoDetails.sheet")), nullptr);
  QWidget* focused = QApplication::focusWidget();
  EXPECT_TRUE(focused == page() || page()->isAncestorOf(focused)) << "the focus is back on the page";

  // Two keys in a row: K marks photo 1 and moves on, and D must then reach the page again and mark
  // photo 2. This shows that the focus also outlasts the change of photo.
  pressOnFocus(Qt::Key_K);
  EXPECT_EQ(markOf(1), PhotoAction::keep);
  pressOnFocus(Qt::Key_D);
  EXPECT_EQ(markOf(2), PhotoAction::delete_);
}

TEST_F(SwipeReviewTest, UndoRestoresTheLastChangeAlsoFromTheDoneView) {
  open(screenshots(2, {{2, "keep"}}), ReviewTabKind::screenshots, 1);
  // With no decision made on this page there is nothing to restore, although photo 2 carries a
  // mark: marks that were there at the start are not part of the undo history.
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(countOf(UsageCounter::swipeUndo), 0) << "nothing to undo yet";

  // Photo 2 is already kept, so this single decision completes the tab and brings up the done
  // view.
  press(Qt::Key_D);
  ASSERT_TRUE(page()->isDone());
  press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  press(Qt::Key_Z, Qt::MetaModifier | Qt::ShiftModifier);
  EXPECT_EQ(markOf(1), PhotoAction::delete_) << "Shift with Z undoes nothing";
  // Neither K nor Left may touch a mark here: without a shown photo, a decision would have to fall
  // on one the user cannot see.
  press(Qt::Key_K);
  press(Qt::Key_Left);
  EXPECT_TRUE(page()->isDone()) << "the done view takes no decisions";
  ASSERT_TRUE(find(QStringLiteral("swipe.doneUndo")));

  click(QStringLiteral("swipe.doneUndo"));
  EXPECT_FALSE(page()->isDone());
  EXPECT_EQ(shownId(), 1) << "back at the photo whose mark came back";
  EXPECT_EQ(markOf(1), std::nullopt);
  EXPECT_EQ(countOf(UsageCounter::swipeUndo), 1);
  // The delete was the only change on this page, so undoing it leaves the history empty.
  EXPECT_FALSE(page()->canUndo());

  // Keeping photo 1 completes the tab again, so Meta+Z is also tried from the done view.
  press(Qt::Key_K);
  press(Qt::Key_Z, Qt::MetaModifier);
  EXPECT_EQ(markOf(1), std::nullopt) << "Meta+Z undoes as Ctrl+Z does";
  EXPECT_EQ(snackbarText(), QString()) << "the undo hid the message";

  // Decides once more, so that Escape is pressed on the done view and not on a photo.
  press(Qt::Key_K);
  press(Qt::Key_Escape);
  EXPECT_FALSE(navigator().isMounted(page())) << "Escape closes the page";
}

TEST_F(SwipeReviewTest, ContinueOpensTheNextTabWithUndecidedPhotosBackLeavesTheReview) {
  bridge::ScanSummaryDto summary = screenshots(2);
  // Adds a tab of exact duplicates beside the two undecided screenshots, so that finishing the
  // first tab leaves exactly one other tab to continue to.
  summary.groups = {exactGroup(1, {photo(11, {.keeper = true}), photo(12)})};
  for (const bool continues : {true, false}) {
    SCOPED_TRACE(continues ? "continue" : "back");
    open(summary, ReviewTabKind::exactDuplicates, 11);
    // The page may be deleted when it closes. A QPointer turns null then, where a plain pointer
    // would dangle in the checks after the click, and page() may by then mean the newly opened
    // page.
    const QPointer<app::SwipeReviewScreen> first = page();
    // Two photos need two decisions: K keeps the one shown and D marks the other, which completes
    // the tab.
    press(Qt::Key_K);
    press(Qt::Key_D);
    ASSERT_TRUE(first->isDone());
    auto* next = find<QAbstractButton>(QStringLiteral("swipe.doneContinue"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), QStringLiteral("Continue to Screenshots"));
    click(continues ? QStringLiteral("swipe.doneContinue") : QStringLiteral("swipe.doneBackToReview"));
    EXPECT_FALSE(navigator().isMounted(first));
    // The second round expects 0 although the first one counted 1, so this depends on open()
    // starting each round with fresh counts.
    EXPECT_EQ(countOf(UsageCounter::swipeChainedToNextTab), continues ? 1 : 0);
    if (continues) {
      ASSERT_TRUE(page());
      EXPECT_EQ(request().tabName, QStringLiteral("Screenshots"));
      EXPECT_FALSE(page()->isDone());
    } else {
      EXPECT_FALSE(page()) << "back on the review, no swipe review opened again";
    }
  }
}

TEST_F(SwipeReviewTest, GroupsWrapFromTheLastToTheFirstOnItsFirstUndecidedPhoto) {
  open(similarGroups({2, 3, 2}), ReviewTabKind::similar, 11);
  // The review orders the groups: read the reel before opening again with a mark.
  const int lastGroupStart = page()->reel().size() - page()->reel().at(page()->reel().size() - 1).groupSize;
  const std::int64_t lastGroupFirst = page()->reel().at(lastGroupStart).photo.id;
  const std::int64_t firstOfFirst = page()->reel().at(0).photo.id;
  const std::int64_t secondOfFirst = page()->reel().at(1).photo.id;
  const int firstGroupSize = page()->reel().at(0).groupSize;
  // The first photo of the first group is now marked, so landing on the second one shows that a
  // change of group seeks an undecided photo, not just the group's start.
  open(similarGroups({2, 3, 2}, {{firstOfFirst, "keep"}}), ReviewTabKind::similar, lastGroupFirst);

  press(Qt::Key_Down);
  EXPECT_EQ(shownId(), secondOfFirst);
  auto* bar = page()->findChild<app::SwipeTopBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->titleText(), QStringLiteral("Group 1 · %1 photos").arg(firstGroupSize));
  // The other direction wraps too. The ordinal counts from 1, so 3 is the last of the three
  // groups.
  press(Qt::Key_Up);
  EXPECT_EQ(page()->reel().at(page()->index()).groupOrdinal, 3) << "and back from the first to the last";
}

TEST_F(SwipeReviewTest, KeepOnlyThisLeavesKeptOthersAndRevealsTheKeeperAndTheDeletedOnly) {
  // The reveal has to run over time here, and the stepped driver lets the test choose that time
  // exactly instead of waiting for a real clock.
  AnimationsOn animations;
  SteppedAnimationDriver time;
  // Group 1 of five: 11 and 13 marked keep; keep only 12.
  open(similarGroups({5, 2}, {{11, "keep"}, {13, "keep"}}), ReviewTabKind::similar, 12);
  const int groupBefore = page()->reel().at(page()->index()).groupOrdinal;
  // The photos marked delete turn after the keeper in their group order.
  const app::ReelSlice slice = page()->reel().groupSlice(page()->index());
  std::vector<std::int64_t> deleted;
  for (int position = slice.begin; position < slice.end; ++position) {
    const std::int64_t id = page()->reel().at(position).photo.id;
    if (id != 11 && id != 12 && id != 13) deleted.push_back(id);
  }
  ASSERT_EQ(deleted.size(), 2u);
  click(QStringLiteral("swipe.keepOnlyThis"));

  EXPECT_EQ(snackbarText(), QStringLiteral("Marked group keeper. 2 photos you marked Keep were left alone."));
  EXPECT_EQ(markOf(12), PhotoAction::keep);
  EXPECT_EQ(markOf(11), PhotoAction::keep);
  EXPECT_EQ(markOf(13), PhotoAction::keep);
  EXPECT_EQ(markOf(deleted[0]), PhotoAction::delete_);
  EXPECT_EQ(markOf(deleted[1]), PhotoAction::delete_);
  ASSERT_TRUE(page()->isRevealing());
  // A photo that takes no part in the reveal has no value at all, which differs from 0.0, the
  // value of one that is still waiting for its turn.
  EXPECT_FALSE(page()->revealValue(11)) << "a kept other does not turn";
  EXPECT_FALSE(page()->revealValue(13));

  // The keeper first, then the others 80 ms apart, 180 ms each (340 ms in all).
  const auto easeOut = [](qreal t) { return 1 - (1 - t) * (1 - t) * (1 - t); };
  // Times count from the start of the reveal. The second photo starts at 80 ms and the third at
  // 160, so at 250 they have run for 170 and 90 ms, and the third ends at 160 + 180 = 340.
  struct Sample {
    int at;
    qreal keeper;
    qreal second;
    qreal third;
  } samples[] = {
      {90, easeOut(0.5), easeOut(10.0 / 180), 0.0},
      {250, 1.0, easeOut(170.0 / 180), easeOut(90.0 / 180)},
      {340, 1.0, 1.0, 1.0},
  };
  int elapsed = 0;
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.at);
    // The driver takes a step, not a point in time, so the samples become steps of 90, 160 and 90
    // ms.
    time.advance(sample.at - elapsed);
    elapsed = sample.at;
    // A photo without a value reads as -1 and fails the comparison, even where 0.0 is expected.
    EXPECT_NEAR(page()->revealValue(12).value_or(-1), sample.keeper, 0.06);
    EXPECT_NEAR(page()->revealValue(deleted[0]).value_or(-1), sample.second, 0.06);
    EXPECT_NEAR(page()->revealValue(deleted[1]).value_or(-1), sample.third, 0.06);
  }
  // The fake library lists each stored decision, so an unchanged count shows that the second click
  // wrote nothing, not even the same marks again.
  const int storesBefore = static_cast<int>(fakes().libraryFake.decisions.size());
  click(QStringLiteral("swipe.keepOnlyThis"));
  EXPECT_EQ(static_cast<int>(fakes().libraryFake.decisions.size()), storesBefore) << "refused while the reveal runs";

  // 250 of the 260 ms have passed, so the page must still be on the group. The next step brings it
  // to 282, past the end of the wait.
  time.advance(250);
  EXPECT_TRUE(page()->isRevealing()) << "the result stays 260 ms";
  EXPECT_EQ(page()->reel().at(page()->index()).groupOrdinal, groupBefore);
  time.advance(32);
  EXPECT_FALSE(page()->isRevealing());
  // Each photo of the group now has a mark, so the next undecided one can only be in the other
  // group.
  EXPECT_NE(page()->reel().at(page()->index()).groupOrdinal, groupBefore) << "then on to the next undecided photo";
}

TEST_F(SwipeReviewTest, WithReducedMotionTheRevealEndsAtOnceAndStillWaits) {
  SteppedAnimationDriver time;
  open(similarGroups({3, 2}), ReviewTabKind::similar, 11);
  click(QStringLiteral("swipe.keepOnlyThis"));
  EXPECT_EQ(snackbarText(), QStringLiteral("Marked group keeper."));
  ASSERT_TRUE(page()->isRevealing());
  // The values stand at their end without any time having passed. Only the turning is dropped; the
  // 260 ms for reading the result remain, checked below at 250 and at 266 ms.
  EXPECT_EQ(page()->revealValue(11), 1.0);
  EXPECT_EQ(page()->revealValue(13), 1.0);
  time.advance(250);
  EXPECT_TRUE(page()->isRevealing());
  EXPECT_EQ(shownId(), 11);
  time.advance(16);
  EXPECT_FALSE(page()->isRevealing());
  EXPECT_NE(shownId(), 11);
}

TEST_F(SwipeReviewTest, GroupPanelBesideTheCardOnWideOrShortWindowsNeverForAFlatTab) {
  struct Case {
    const char* name;
    bool grouped;
    QSize window;
    bool panel;
    int chrome;
  } cases[] = {
      {"grouped, 1000 x 700", true, {1000, 700}, true, 92}, {"grouped, 899 x 700", true, {899, 700}, false, 212},
      {"grouped, 800 x 450", true, {800, 450}, true, 92},   {"flat, 1000 x 700", false, {1000, 700}, false, 192},
      {"flat, 800 x 450", false, {800, 450}, false, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.grouped) {
      open(similarGroups({3, 2}), ReviewTabKind::similar, 11, c.window);
    } else {
      open(screenshots(4), ReviewTabKind::screenshots, 1, c.window);
    }
    EXPECT_EQ(page()->showsSidePanel(), c.panel);
    EXPECT_EQ(find(QStringLiteral("swipe.groupPanel")) != nullptr, c.panel);
    // The bar stands in for the panel, so a grouped tab shows one of the two and never both, while
    // a flat tab shows neither.
    EXPECT_EQ(find(QStringLiteral("swipe.groupBar")) != nullptr, c.grouped && !c.panel);
    // A flat tab has no panel in any window, so it keeps its filmstrip throughout. A grouped tab
    // gives it up when the panel is there.
    EXPECT_EQ(find(QStringLiteral("swipe.filmstrip")) != nullptr, !c.grouped || !c.panel);
    EXPECT_EQ(page()->bottomChromeHeight(), c.chrome);

    // The message floats 12 above the card's details chip (and so above the chrome), over
    // the card's column: it hides neither the chip nor the group panel.
    press(Qt::Key_K);
    QWidget* snackbar = find(QStringLiteral("swipe.snackbar"));
    ASSERT_NE(snackbar, nullptr);
    // The message, the chip and the panel have different parents, so their places can be compared
    // only in the coordinates of a common ancestor.
    const auto inNavigator = [this](const QWidget* widget) {
      return QRect(widget->mapTo(&navigator(), QPoint(0, 0)), widget->size());
    };
    const QRect message = inNavigator(snackbar);
    auto* chip = page()->findChild<app::DetailsChip*>();
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(chip->isVisible());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a message at 100 with a
    // height of 40 has its bottom at 139, and the gap starts at 140.
    EXPECT_EQ(inNavigator(chip).top() - (message.bottom() + 1), 12);
    EXPECT_GE(navigator().height() - (message.bottom() + 1), c.chrome + 12);
    if (QWidget* panel = find(QStringLiteral("swipe.groupPanel"))) {
      EXPECT_FALSE(message.intersects(inNavigator(panel)));
    }
  }
}

// The page fits the narrowest window it is laid out for in every language: the decision
// buttons turn to icons instead of widening the window.
TEST_F(SwipeReviewTest, ThePageLaysOutIn560PixelsWithoutGrowingTheWindow) {
  const struct {
    const char* name;
    const char* locale;
    bool grouped;
  } cases[] = {
      {"flat, English", "en", false},
      {"flat, German", "de", false},
      {"grouped, English", "en", true},
      {"grouped, German", "de", true},
  };
  const QSize narrow(560, 700);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the page opens, so that its buttons are built and measured with the texts of that
    // language.
    app::appLocale().setValue(l10n::parseLocale(c.locale));
    if (c.grouped) {
      open(similarGroups({3, 2}), ReviewTabKind::similar, 11, narrow);
    } else {
      // Eighteen frames need far more than 560 pixels, so this also shows that the filmstrip
      // scrolls instead of forcing the page wider.
      open(screenshots(18), ReviewTabKind::screenshots, 5, narrow);
    }
    // A minimum above 560 would let the layout enlarge the window, so the hint is checked as well
    // as the size that resulted.
    EXPECT_LE(navigator().minimumSizeHint().width(), narrow.width());
    EXPECT_EQ(navigator().size(), narrow) << "the window kept its size";
    EXPECT_EQ(page()->width(), narrow.width());
    auto* row = page()->findChild<app::SwipeDecisionRow*>();
    ASSERT_NE(row, nullptr);
    EXPECT_LE(row->mapTo(page(), QPoint(row->width(), 0)).x(), narrow.width()) << "the row stays inside the page";
  }
}

TEST_F(SwipeReviewTest, FilmstripScrollsWhenItsFramesOverflowAndCentresTheCurrentFrame) {
  // The strip stands 8 from each side: a window 716 wide gives it 700.
  open(screenshots(10), ReviewTabKind::screenshots, 1, {716, 700});
  auto* strip = page()->findChild<app::SwipeFilmstrip*>();
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->width(), 700);
  // Frames are 60 wide and start 66 apart: 10 * 66 - 6 = 654 for the row, and 10 of margin on each
  // side makes 674, which fits into 700.
  EXPECT_FALSE(strip->scrolls()) << "10 frames need 674";
  QWidget* first = find(QStringLiteral("swipe.frame.0"));
  ASSERT_NE(first, nullptr);
  // When nothing scrolls, the row stands in the middle, with (700 - 654) / 2 = 23 free on its
  // left.
  EXPECT_EQ(first->mapTo(strip, QPoint()).x(), (700 - 654) / 2);

  // Photo 99 is not in the tab, so the page starts at the first photo, whichever that is.
  open(screenshots(14), ReviewTabKind::screenshots, 99, {716, 700});
  strip = page()->findChild<app::SwipeFilmstrip*>();
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->scrolls()) << "14 frames need 938";
  // Centring frame 0 would ask for 10 + 30 - 350 = -310, which is before the start of the strip.
  EXPECT_EQ(strip->scrollOffset(), 0) << "the first frame's target clamps to the start";
  const std::vector<std::int64_t> ids = reelIds(*page());
  click(QStringLiteral("swipe.frame.6"));
  EXPECT_EQ(shownId(), ids[6]);
  // The frame's left edge at 6 * 66 + 10 = 406 plus half its width, less half the strip: 406 + 30
  // - 350 = 86.
  EXPECT_EQ(strip->scrollOffset(), 6 * 66 + 10 - 350 + 30);
  // All photos are undecided, so each K moves on by one, from position 6 to 13.
  for (int step = 0; step < 7; ++step) press(Qt::Key_K);
  EXPECT_EQ(shownId(), ids[13]);
  // Frame 13 would ask for 13 * 66 + 10 + 30 - 350 = 548, but the strip ends at 14 * 66 + 20 - 700
  // = 244.
  EXPECT_EQ(strip->scrollOffset(), strip->maxScroll()) << "the last frame's target clamps to the end";
  EXPECT_EQ(strip->maxScroll(), 14 * 66 + 20 - 700);
}

}  // namespace
}  // namespace tovrin::testing
