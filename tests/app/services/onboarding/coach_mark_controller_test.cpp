// Which coach marks were dismissed, through a real preferences store in a temporary
// XDG_CONFIG_HOME.
#include "services/onboarding/coach_mark_controller.h"

#include <gtest/gtest.h>

#include <QDir>

#include "services/settings/preferences_store.h"
#include "support/await_task.h"
#include "support/preferences_home.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// Follows the list of dismissed marks from the preferences file into a controller and back. Until
// load() has succeeded the controller reports each known mark as seen; afterwards the stored names
// decide. markSeen() appends a name and resetAll() empties the list, and both write the result to
// the file. The tests compare the controller's memory with the file itself, because the two can
// differ while a write is still waiting. Names are kept in the order of dismissal, so the expected
// lists are ordered as well.
class CoachMarkControllerTest : public testing::PreferencesTest {
 protected:
  // "coach_marks_seen" as the file holds it now; nullopt when the key is absent.
  std::optional<QStringList> storedSeen() const {
    // A new store for each call reads the file again, independent of what a controller holds in
    // memory.
    PreferencesStore store;
    if (!store.contains(QStringLiteral("coach_marks_seen"))) return std::nullopt;
    return store.value(QStringLiteral("coach_marks_seen")).toStringList();
  }

  static QStringList names(std::initializer_list<CoachMarkId> marks) {
    QStringList result;
    for (const CoachMarkId mark : marks) result.append(coachMarkName(mark));
    return result;
  }
};

TEST_F(CoachMarkControllerTest, NothingStoredEveryMarkSeenBeforeLoadAndUnseenAfter) {
  CoachMarkController controller;
  for (const CoachMarkId mark : kCoachMarksInTourOrder)
    EXPECT_TRUE(controller.isSeen(mark)) << coachMarkName(mark).toStdString();
  EXPECT_FALSE(controller.loaded());

  awaitTask(controller.load());
  EXPECT_TRUE(controller.loaded());
  EXPECT_TRUE(controller.seen().isEmpty());
  for (const CoachMarkId mark : kCoachMarksInTourOrder)
    EXPECT_FALSE(controller.isSeen(mark)) << coachMarkName(mark).toStdString();
}

TEST_F(CoachMarkControllerTest, LoadKeepsStoredNamesInOrderEachOnce) {
  // One wrong entry discards the whole list: ["trashBadge", 3] gives no seen marks, not just
  // trashBadge. Such a file still loads without an error.
  const struct {
    const char* name;
    QByteArray file;
    QStringList expectedSeen;
  } cases[] = {
      {"empty list", R"({"coach_marks_seen": []})", {}},
      {"in stored order", R"({"coach_marks_seen": ["trashBadge", "swipeToDecide"]})", {"trashBadge", "swipeToDecide"}},
      {"a repeat counts once, at its first place",
       R"({"coach_marks_seen": ["trashBadge", "swipeToDecide", "trashBadge"]})",
       {"trashBadge", "swipeToDecide"}},
      {"an unknown name is kept",
       R"({"coach_marks_seen": ["retiredMark", "keepOnlyThis"]})",
       {"retiredMark", "keepOnlyThis"}},
      {"not a list", R"({"coach_marks_seen": "trashBadge"})", {}},
      {"not a list of texts", R"({"coach_marks_seen": ["trashBadge", 3]})", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writePreferencesFile(c.file);
    CoachMarkController controller;
    awaitTask(controller.load());
    EXPECT_EQ(controller.seen(), c.expectedSeen);
    // Goes through the known marks; a stored name without a mark, such as retiredMark, can be
    // checked through seen() alone.
    for (const CoachMarkId mark : kCoachMarksInTourOrder) {
      EXPECT_EQ(controller.isSeen(mark), c.expectedSeen.contains(coachMarkName(mark)))
          << coachMarkName(mark).toStdString();
    }
  }
}

TEST_F(CoachMarkControllerTest, AStoredUnknownNameSurvivesTheNextWrite) {
  writePreferencesFile(R"({"coach_marks_seen": ["retiredMark", "trashBadge", "retiredMark"]})");
  CoachMarkController controller;
  awaitTask(controller.load());
  awaitTask(controller.markSeen(CoachMarkId::swipeToDecide));
  // The unknown name keeps its place and the new mark goes to the end. The repeat dropped while
  // loading is gone from the file too, since the whole list is written.
  EXPECT_EQ(storedSeen(), (QStringList{"retiredMark", "trashBadge", "swipeToDecide"}));
}

TEST_F(CoachMarkControllerTest, MarkingAMarkSeenAgainWritesNothing) {
  CoachMarkController controller;
  awaitTask(controller.load());
  awaitTask(controller.markSeen(CoachMarkId::keepOnlyThis));
  EXPECT_EQ(storedSeen(), names({CoachMarkId::keepOnlyThis}));
  EXPECT_TRUE(controller.isSeen(CoachMarkId::keepOnlyThis));

  // A write puts a new file in place of the old one, so an unchanged inode shows that nothing was
  // written. With zero on both sides the comparison below would prove nothing.
  const ino_t written = preferencesFileInode();
  ASSERT_NE(written, ino_t(0));
  awaitTask(controller.markSeen(CoachMarkId::keepOnlyThis));
  EXPECT_EQ(preferencesFileInode(), written);
  EXPECT_EQ(controller.seen(), names({CoachMarkId::keepOnlyThis}));
}

TEST_F(CoachMarkControllerTest, QuickDismissalsAllLandInTheirOrder) {
  CoachMarkController controller;
  awaitTask(controller.load());
  // Both changes are made before either write has run.
  QCoro::Task<> first = controller.markSeen(CoachMarkId::sensitivitySlider);
  // The first task has not been awaited yet, but its mark is already in memory. A second change
  // built from the file instead would miss it and overwrite the first.
  QCoro::Task<> second = controller.markSeen(CoachMarkId::deleteAfterKeep);
  EXPECT_EQ(controller.seen(), names({CoachMarkId::sensitivitySlider, CoachMarkId::deleteAfterKeep}));
  awaitTask(std::move(first));
  awaitTask(std::move(second));
  EXPECT_EQ(storedSeen(), names({CoachMarkId::sensitivitySlider, CoachMarkId::deleteAfterKeep}));
}

TEST_F(CoachMarkControllerTest, ResetAllWritesAnEmptyListAndDismissalsStartANewOrder) {
  // Nothing seen, nothing stored: the reset still writes the empty list.
  CoachMarkController fresh;
  awaitTask(fresh.load());
  ASSERT_EQ(storedSeen(), std::nullopt);
  // An empty list and an absent key are different results: the reset stores the list even though
  // there was nothing to remove.
  awaitTask(fresh.resetAll());
  EXPECT_EQ(storedSeen(), QStringList());

  writePreferencesFile(R"({"coach_marks_seen": ["swipeToDecide", "trashBadge"]})");
  CoachMarkController controller;
  // The file has changed since the first controller loaded, so a second one is needed to take in
  // the two names.
  awaitTask(controller.load());
  awaitTask(controller.resetAll());
  EXPECT_EQ(storedSeen(), QStringList());
  EXPECT_TRUE(controller.loaded());
  EXPECT_FALSE(controller.isSeen(CoachMarkId::swipeToDecide));

  // Dismissed in the opposite order to the old file, so a leftover of the earlier list would show
  // in the result.
  awaitTask(controller.markSeen(CoachMarkId::trashBadge));
  awaitTask(controller.markSeen(CoachMarkId::swipeToDecide));
  EXPECT_EQ(storedSeen(), names({CoachMarkId::trashBadge, CoachMarkId::swipeToDecide}));
}

TEST_F(CoachMarkControllerTest, AFailedLoadReachesTheCallerAndLeavesEveryMarkSeen) {
  // A folder where the file should be: the store cannot read it (also as root).
  ASSERT_TRUE(QDir().mkpath(preferencesPath()));
  CoachMarkController controller;
  // The error passes through the awaited task to the caller. loaded() stays false, so the rule for
  // the time before loading still holds and the mark counts as seen.
  EXPECT_THROW(awaitTask(controller.load()), PreferencesError);
  EXPECT_FALSE(controller.loaded());
  EXPECT_TRUE(controller.isSeen(CoachMarkId::swipeToDecide));
}

}  // namespace
}  // namespace tovrin::app
