// The trash button's dot at its thresholds (entries and bytes, the system Trash counting for
// neither), its silence when the summary fails, and the way back from the trash screen: after
// emptying, the dot and the coach-mark anchor are gone.
#include "screens/trash_screen/trash_icon_button.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "packages/ui_kit/dot_badge.h"
#include "packages/ui_kit/icon_button.h"
#include "screens/trash_screen/trash_screen.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"
#include "support/log_home.h"
#include "support/ui_wait.h"
#include "theme/motion_preference.h"
#include "widgets/coach_mark/coach_mark_anchor.h"

namespace tovrin::app {
namespace {

using testing::processPostedEvents;

class TrashIconButtonTest : public testing::LogHomeTest {
 public:
  // The preference is shared by the whole process. It is pinned here so that the system's setting
  // cannot change the outcome, and handed back in the destructor for the tests that follow.
  TrashIconButtonTest() { MotionPreference::instance().setOverride(false); }
  ~TrashIconButtonTest() override {
    // The button holds a reference to the fake services, so the window goes first and its deferred
    // deletions run while those services still exist.
    navigator_.reset();
    settle();
    MotionPreference::instance().setOverride(std::nullopt);
  }

  // `count` entries whose stored files hold `bytes` in all (sparse files), in the system
  // Trash or not.
  void fill(int count, qint64 bytes, bool inSystemTrash = false) {
    // The first file takes all bytes but one for each other entry: for 19 entries and 1 GiB it
    // gets 1 GiB - 18, and the other 18 get 1 byte each. bytes must therefore be at least count -
    // 1, or the first size would be negative.
    for (int i = 0; i < count; ++i) {
      const QString stored = files_.filePath(QStringLiteral("e%1-%2.jpg").arg(serial_).arg(i));
      QFile file(stored);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_TRUE(file.resize(i == 0 ? bytes - (count - 1) : 1));
      bridge::TrashEntryDto entry;
      entry.id = QStringLiteral("e%1-%2").arg(serial_).arg(i).toStdString();
      entry.originalPath = "/home/kim/Pictures/" + entry.id + ".jpg";
      entry.trashedPath = stored.toStdString();
      entry.inSystemTrash = inSystemTrash;
      fakes_->trashFake.entries.push_back(entry);
    }
    // Keeps names and ids apart when a test fills twice, as files_ outlives a change of the fake
    // services.
    ++serial_;
  }

  void open() {
    navigator_.reset();
    settle();
    auto* home = new QWidget;
    button_ = new TrashIconButton(*fakes_, {}, home);
    navigator_ = std::make_unique<Navigator>(home);
    SnackbarQueue::install(navigator_.get(), fakes_->clockFake);
    navigator_->resize(1024, 700);
    navigator_->show();
    // The button asks for the trash summary on its own, so the test waits until no call to the
    // fake is held before it looks at the dot.
    waitUntil([this] { return fakes_->trashFake.hold.waiting() == 0; });
  }
  void settle() {
    // Handling one event can post another, so a single turn may not be enough. Deferred deletions
    // are sent by name because processing events outside a running event loop can leave them
    // pending.
    for (int turn = 0; turn < 5; ++turn) {
      processPostedEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QTest::qWait(1);
    }
  }
  static void waitUntil(const std::function<bool()>& done) { testing::waitUntil(done); }
  // Shown on the button, also while a page covers the home page.
  bool dotShown() const { return !button_->findChild<DotBadge*>()->isHidden(); }
  bool anchored() const { return CoachMarkAnchor::find(button_->button(), CoachMarkId::trashBadge) != nullptr; }
  void click(const QString& name) {
    SCOPED_TRACE(name.toStdString());
    QWidget* widget = nullptr;
    // Pages under the current one stay in the tree and may use the same object name, so hidden
    // matches are passed over.
    for (QWidget* candidate : navigator_->findChildren<QWidget*>(name)) {
      if (candidate->isVisible()) widget = candidate;
    }
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
  }

  QTemporaryDir files_;
  int serial_ = 0;
  // Declared before navigator_, so that members are destroyed in an order where the window goes
  // before the services it uses.
  std::unique_ptr<testing::FakeAppServices> fakes_ = std::make_unique<testing::FakeAppServices>();
  TrashIconButton* button_ = nullptr;
  std::unique_ptr<Navigator> navigator_;
};

TEST_F(TrashIconButtonTest, DotByEntriesAndBytesOutsideTheSystemTrash) {
  constexpr qint64 kGiB = 1'073'741'824;
  const struct {
    const char* name;
    std::function<void(TrashIconButtonTest&)> fill;
    bool dot;
  } cases[] = {
      {"19 entries, a byte short of 1 GiB", [](TrashIconButtonTest& t) { t.fill(19, kGiB - 1); }, false},
      {"19 entries, 1 GiB", [](TrashIconButtonTest& t) { t.fill(19, kGiB); }, true},
      {"20 small entries", [](TrashIconButtonTest& t) { t.fill(20, 20); }, true},
      {"25 large entries in the system Trash", [](TrashIconButtonTest& t) { t.fill(25, 4 * kGiB, true); }, false},
      {"19 entries and one in the system Trash",
       [](TrashIconButtonTest& t) {
         // Together these would be 20 entries and more than 1 GiB, enough for the dot on both
         // counts. Only the 19 small ones count, so it stays off.
         t.fill(19, 19);
         t.fill(1, kGiB, true);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_ = std::make_unique<testing::FakeAppServices>();
    c.fill(*this);
    open();
    // Dot, badge state and coach-mark anchor have to change together, since a coach mark pointing
    // at a missing dot would explain nothing.
    EXPECT_EQ(dotShown(), c.dot);
    EXPECT_EQ(button_->isBadged(), c.dot);
    EXPECT_EQ(anchored(), c.dot);
    EXPECT_EQ(button_->button()->objectName(), "nav.trash");
  }
}

TEST_F(TrashIconButtonTest, AFailingSummaryLeavesTheDotSilently) {
  // Set before open(), so that the button's very first summary fails although 20 entries would
  // earn the dot.
  fakes_->trashFake.failWith = std::make_exception_ptr(std::runtime_error("listing broke"));
  fill(20, 20);
  open();
  EXPECT_FALSE(dotShown());
  EXPECT_EQ(SnackbarQueue::of(navigator_.get()).current(), nullptr);

  fakes_->trashFake.failWith = nullptr;
  testing::awaitTask(button_->refresh());
  EXPECT_TRUE(dotShown());
  // The dot is on by now, so a second failure shows that an error keeps the last known state
  // instead of switching the dot off.
  fakes_->trashFake.failWith = std::make_exception_ptr(std::runtime_error("listing broke"));
  testing::awaitTask(button_->refresh());
  EXPECT_TRUE(dotShown());
  EXPECT_TRUE(anchored());
}

TEST_F(TrashIconButtonTest, EmptyingOnTheTrashScreenRemovesDotAndAnchor) {
  fill(20, 20);
  open();
  ASSERT_TRUE(dotShown());
  click("nav.trash");
  // The screen loads its entries after it opens, and the button to empty the trash is clicked only
  // once that has finished.
  waitUntil([this] {
    auto* screen = navigator_->findChild<TrashScreen*>();
    return screen != nullptr && !screen->isLoading();
  });
  click("trash.empty");
  click("trash.confirmEmpty");
  // Empty entries alone are not enough: the screen must also have finished loading before the test
  // goes back.
  waitUntil(
      [this] { return fakes_->trashFake.entries.empty() && !navigator_->findChild<TrashScreen*>()->isLoading(); });
  EXPECT_TRUE(dotShown()) << "the dot changes only once the screen has closed";
  click("nav.back");
  // The button learns of the change after the screen has closed, and not at once, so the test
  // waits for the dot to go.
  waitUntil([this] { return !dotShown(); });
  EXPECT_FALSE(anchored());
}

}  // namespace
}  // namespace tovrin::app
