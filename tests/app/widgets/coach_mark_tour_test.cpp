// The coach-mark tour through real widgets offscreen, over a preferences store in a
// temporary home: which tip shows when, what "Got it" stores, and how the spotlight follows
// its control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "l10n/locale.h"
#include "packages/ui_kit/kit_button.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/onboarding/coach_mark_controller.h"
#include "services/settings/preferences_store.h"
#include "shell/dialogs.h"
#include "shell/navigator.h"
#include "support/await_task.h"
#include "support/log_home.h"
#include "utils/app_locale.h"
#include "widgets/coach_mark/coach_mark_anchor.h"
#include "widgets/coach_mark/coach_mark_callout.h"
#include "widgets/coach_mark/coach_mark_manager.h"
#include "widgets/coach_mark/coach_mark_overlay.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::processPostedEvents;
using Id = CoachMarkId;

// Tests attach anchors to real widgets inside a Navigator, show the window and read the outcome
// from the shared CoachMarkManager. An anchor registers when its control can be seen; the manager
// then shows one overlay, for the earliest registered mark that the controller does not hold as
// seen. "Got it" marks it seen, stores that under "coach_marks_seen" and lets the next tip follow.
// Registering and following are queued, so settle() comes before most checks, while stored results
// need waitFor(). The manager outlives each test, so the fixture lends it a controller and
// withdraws it at the end.
class CoachMarkTourTest : public testing::LogHomeTest {
 protected:
  // English is fixed because a callout title is compared as text. The layout makes navigator_ a
  // child of window_, so resetting the window also destroys the navigator.
  CoachMarkTourTest() {
    appLocale().setValue(l10n::parseLocale("en"));
    manager().useController(&controller_);
    root_ = new QWidget;
    column_ = new QVBoxLayout(root_);
    navigator_ = new Navigator(root_);
    auto* fill = new QVBoxLayout(window_.get());
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(navigator_);
    window_->resize(800, 600);
  }

  // The order matters: the widgets go first, while the manager still has its controller, and
  // pending deleteLater() calls are delivered by hand because no event loop runs here. Only then
  // is the controller withdrawn, before the member it points to is destroyed.
  ~CoachMarkTourTest() override {
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    manager().useController(nullptr);
    appLocale().setValue(std::nullopt);
  }

  static CoachMarkManager& manager() { return CoachMarkManager::instance(); }

  // Loads the controller from a store holding `seen` (nothing stored for none).
  void load(const std::optional<QStringList>& seen = QStringList()) {
    // The default argument is an empty list, not nullopt, so the key is written and storedSeen()
    // then gives an empty list. Only load(std::nullopt) leaves the key as it is, absent in a fresh
    // home.
    if (seen) storeSeen(*seen);
    awaitTask(controller_.load());
  }

  static void storeSeen(const QStringList& seen) {
    PreferencesStore store;
    store.setValue(QStringLiteral("coach_marks_seen"), seen);
    // Written out here, so that a load() that follows finds the list.
    store.sync();
  }

  // A button in the root page's column, of `height` px.
  QPushButton* addButton(const QString& name, int height = 40) {
    auto* button = new QPushButton(name);
    button->setObjectName(name);
    button->setFixedHeight(height);
    column_->addWidget(button);
    return button;
  }

  void showWindow() {
    window_->show();
    settle();
  }

  // Lets the queued steps of registration, showing and following run.
  static void settle() {
    // One queued step can post the next, such as a registration that leads to showing a tip, so
    // several passes are made.
    for (int turn = 0; turn < 4; ++turn) processPostedEvents();
  }

  // Runs the event loop until `condition` holds (the store writes on its own thread).
  static bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Asked once more after the loop, so a condition that came true in the last turn still counts.
    // After about 5 seconds without it the result is false and the caller's EXPECT fails, rather
    // than the test hanging.
    return condition();
  }

  static std::optional<Id> showing() { return manager().showingId(); }

  static void pressGotIt() {
    // A failed ASSERT returns from this helper only, which is why it returns void; the calling
    // test goes on with its next line.
    ASSERT_NE(manager().overlay(), nullptr);
    QTest::mouseClick(manager().overlay()->callout()->gotItButton(), Qt::LeftButton);
  }

  // The highlight the overlay shows around `control`: its box in the navigator, grown by 6.
  QRectF holeAround(const QWidget* control) const {
    // mapTo() needs navigator_ to be an ancestor of the control. A control at (20, 30) of 40 by 24
    // gives a hole at (14, 24) of 52 by 36.
    const QRect box(control->mapTo(navigator_, QPoint(0, 0)), control->size());
    return QRectF(box).adjusted(-6, -6, 6, 6);
  }

  std::optional<QStringList> storedSeen() const {
    // A new store for each call reads what has been stored, not what the controller holds in
    // memory. Nullopt means the key is absent, which differs from an empty list.
    PreferencesStore store;
    if (!store.contains(QStringLiteral("coach_marks_seen"))) return std::nullopt;
    return store.value(QStringLiteral("coach_marks_seen")).toStringList();
  }

  CoachMarkController controller_;
  // Made by its initializer, so it exists before the constructor body puts a layout on it.
  std::unique_ptr<QWidget> window_ = std::make_unique<QWidget>();
  // Plain pointers into the widget tree under window_; they must not be used once the window is
  // reset.
  QWidget* root_;
  QVBoxLayout* column_;
  Navigator* navigator_;
};

// In the mixed case deleteAfterKeep is attached second and still wins, because it precedes the
// other two in the tour. In the last case swipeToDecide and keepOnlyThis are unseen but have no
// control, so trashBadge shows instead of the tour waiting for them.
TEST_F(CoachMarkTourTest, TheEarliestUnseenMarkOfTheTourShowsFirstWhateverTheOrderOfRegistration) {
  const struct {
    const char* name;
    std::vector<Id> attached;
    QStringList seen;
    Id expected;
  } cases[] = {
      {"in tour order", {Id::swipeToDecide, Id::keepOnlyThis, Id::trashBadge}, {}, Id::swipeToDecide},
      {"reversed", {Id::trashBadge, Id::keepOnlyThis, Id::swipeToDecide}, {}, Id::swipeToDecide},
      {"mixed", {Id::sensitivitySlider, Id::deleteAfterKeep, Id::acceptAllSuggestions}, {}, Id::deleteAfterKeep},
      {"the seen ones skipped",
       {Id::trashBadge, Id::keepOnlyThis, Id::swipeToDecide},
       {"swipeToDecide", "keepOnlyThis"},
       Id::trashBadge},
      {"marks without a control never block later ones", {Id::photoDetails, Id::trashBadge}, {}, Id::trashBadge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CoachMarkController controller;
    manager().useController(&controller);
    // Stored before load(), which is when the controller reads the list. A new controller for each
    // case keeps the marks seen in one case out of the next.
    storeSeen(c.seen);
    awaitTask(controller.load());
    {
      // The page lives in its own block so that its end destroys the controls while the controller
      // is still in use.
      QWidget page;
      auto* navigator = new Navigator(new QWidget, &page);
      auto* column = new QVBoxLayout(navigator->topPage());
      for (const Id id : c.attached) {
        auto* button = new QPushButton(coachMarkName(id));
        column->addWidget(button);
        CoachMarkAnchor::attach(button, id);
      }
      page.resize(800, 600);
      // No layout ties this navigator to the page, so it is sized by hand.
      navigator->resize(800, 600);
      page.show();
      settle();
      EXPECT_EQ(showing(), c.expected);
    }
    // Checked without settle(): the tip ends together with the page, not in a later event.
    EXPECT_EQ(showing(), std::nullopt) << "the tip goes with its control";
    // Put back before the local controller goes out of scope, or the manager would keep a pointer
    // to a destroyed object.
    manager().useController(&controller_);
  }
}

TEST_F(CoachMarkTourTest, NothingShowsBeforeTheControllerHasLoaded) {
  CoachMarkAnchor::attach(addButton(QStringLiteral("swipe")), Id::swipeToDecide);
  showWindow();
  EXPECT_EQ(showing(), std::nullopt);
  // The anchor registers even though nothing can show yet, which is what lets retryPending() find
  // it after the load without attaching it again.
  EXPECT_NE(manager().registeredAnchor(Id::swipeToDecide), nullptr);

  load();
  manager().retryPending();
  EXPECT_EQ(showing(), Id::swipeToDecide);
}

TEST_F(CoachMarkTourTest, ATipUnderADialogWaitsAndShowsWhenTheDialogCloses) {
  load();
  showWindow();
  auto dialog = showDialog<bool>(root_, new QPushButton(QStringLiteral("in the dialog")));
  // Attached to the page while the dialog covers it: being covered does not stop the registration,
  // only the tip.
  CoachMarkAnchor::attach(addButton(QStringLiteral("keep only")), Id::keepOnlyThis);
  settle();
  EXPECT_NE(manager().registeredAnchor(Id::keepOnlyThis), nullptr);
  EXPECT_EQ(showing(), std::nullopt) << "the page is under a dialog";

  // Closing the dialog is enough to make the waiting tip show; no retryPending() is called.
  navigator_->pop(true);
  settle();
  EXPECT_EQ(showing(), Id::keepOnlyThis);
}

TEST_F(CoachMarkTourTest, AnAnchorOnAHiddenTabPageNeverShowsUntilItsPageIsShown) {
  load();
  auto* tabs = new QTabWidget;
  tabs->addTab(new QWidget, QStringLiteral("first"));
  auto* second = new QWidget;
  auto* secondColumn = new QVBoxLayout(second);
  auto* button = new QPushButton(QStringLiteral("accept all"));
  secondColumn->addWidget(button);
  tabs->addTab(second, QStringLiteral("second"));
  column_->addWidget(tabs);
  CoachMarkAnchor::attach(button, Id::acceptAllSuggestions);
  showWindow();
  // The window is shown, but a control on a tab page that is not current is not visible, so its
  // anchor has not registered.
  EXPECT_EQ(manager().registeredAnchor(Id::acceptAllSuggestions), nullptr);
  EXPECT_EQ(showing(), std::nullopt);

  tabs->setCurrentIndex(1);
  settle();
  EXPECT_EQ(showing(), Id::acceptAllSuggestions);
  // Leaving the tab removes the tip at once, without settle(), and does not count as seeing it.
  tabs->setCurrentIndex(0);
  EXPECT_EQ(showing(), std::nullopt) << "hidden with its tab page";
  EXPECT_TRUE(controller_.seen().isEmpty());
}

TEST_F(CoachMarkTourTest, OfTwoAnchorsOfOneMarkOnlyTheFirstIsHighlightedAndTheSecondOnlyOnceItRegistersAnew) {
  load();
  QPushButton* first = addButton(QStringLiteral("first"));
  QPushButton* second = addButton(QStringLiteral("second"));
  // The first anchor to register holds the mark. The second is not remembered as a substitute, so
  // hiding the first leaves the mark without a control.
  CoachMarkAnchor::attach(first, Id::keepOnlyThis);
  CoachMarkAnchor::attach(second, Id::keepOnlyThis);
  showWindow();
  ASSERT_EQ(showing(), Id::keepOnlyThis);
  EXPECT_EQ(manager().overlay()->hole(), holeAround(first));

  first->hide();
  settle();
  EXPECT_EQ(showing(), std::nullopt) << "the second never registered while the first was";

  // Hiding and showing gives the second control a new show event, and with the mark now free its
  // anchor registers.
  second->hide();
  second->show();
  settle();
  ASSERT_EQ(showing(), Id::keepOnlyThis);
  EXPECT_EQ(manager().overlay()->hole(), holeAround(second));
}

TEST_F(CoachMarkTourTest, GotItStoresTheMarkAndTheNextTipFollowsAtOnceUntilNoneIsLeftAndAReplayStartsAgain) {
  // Starts with no stored key at all, as on a first run, so the first "Got it" also has to create
  // the list.
  load(std::nullopt);
  QPushButton* trash = addButton(QStringLiteral("trash"));
  QPushButton* swipe = addButton(QStringLiteral("swipe"));
  QPushButton* keepOnly = addButton(QStringLiteral("keep only"));
  CoachMarkAnchor::attach(trash, Id::trashBadge);
  CoachMarkAnchor::attach(swipe, Id::swipeToDecide);
  CoachMarkAnchor::attach(keepOnly, Id::keepOnlyThis);
  showWindow();
  ASSERT_EQ(showing(), Id::swipeToDecide);
  EXPECT_EQ(manager().overlay()->callout()->title(), QStringLiteral("Swipe to decide"));

  pressGotIt();
  EXPECT_TRUE(waitFor([] { return showing() == Id::keepOnlyThis; }));
  // Read without a further wait: by the time the next tip shows, the mark before it has been
  // stored.
  EXPECT_EQ(storedSeen(), QStringList{"swipeToDecide"});
  EXPECT_EQ(manager().overlay()->hole(), holeAround(keepOnly));

  pressGotIt();
  EXPECT_TRUE(waitFor([] { return showing() == Id::trashBadge; }));
  pressGotIt();
  // No tip follows the last one, so its write is awaited through the store itself. The optional is
  // tested before it is read, since the key may be absent.
  EXPECT_TRUE(waitFor([this] { return storedSeen() && storedSeen()->size() == 3; }));
  settle();
  EXPECT_EQ(showing(), std::nullopt) << "after the last tip nothing follows";
  EXPECT_EQ(storedSeen(), (QStringList{"swipeToDecide", "keepOnlyThis", "trashBadge"}));

  // Shown anew, the controls register again; seen, they show nothing until a replay.
  for (QPushButton* button : {trash, swipe, keepOnly}) {
    button->hide();
    button->show();
  }
  settle();
  EXPECT_EQ(showing(), std::nullopt);
  awaitTask(manager().replayTour());
  EXPECT_EQ(showing(), Id::swipeToDecide) << "at once after the reset";
  // The replay leaves an empty list under the key rather than removing it, so this is not nullopt.
  EXPECT_EQ(storedSeen(), QStringList());
}

// Each action takes the pointer by reference so that the destroying case can set it to null. The
// delete at the end of the loop then does nothing for that case, and for the detached one it
// removes the button before the next round.
TEST_F(CoachMarkTourTest, AnAnchorGoingAwayWhileItsTipShowsRemovesTheTipWithoutMarkingItSeen) {
  const struct {
    const char* name;
    std::function<void(QPushButton*&)> remove;
  } cases[] = {
      {"control destroyed",
       [](QPushButton*& control) {
         delete control;
         control = nullptr;
       }},
      {"anchor detached", [](QPushButton*& control) { CoachMarkAnchor::detach(control, Id::trashBadge); }},
  };
  load();
  showWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPushButton* control = addButton(QStringLiteral("trash"));
    CoachMarkAnchor::attach(control, Id::trashBadge);
    settle();
    ASSERT_EQ(showing(), Id::trashBadge);
    // A QPointer turns null when its object dies, so it can be asked after the manager has let the
    // overlay go.
    const QPointer<CoachMarkOverlay> overlay = manager().overlay();

    c.remove(control);
    EXPECT_EQ(showing(), std::nullopt);
    // The manager stops reporting the tip at once, but the overlay object itself lives until its
    // deferred deletion is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlay.isNull());
    EXPECT_EQ(manager().registeredAnchor(Id::trashBadge), nullptr);
    EXPECT_TRUE(controller_.seen().isEmpty());
    EXPECT_EQ(storedSeen(), QStringList()) << "nothing written";
    delete control;
  }
}

TEST_F(CoachMarkTourTest, AnOverlayDestroyedFromOutsideFreesTheTourForTheNextTip) {
  load();
  QPushButton* swipe = addButton(QStringLiteral("swipe"));
  CoachMarkAnchor::attach(swipe, Id::swipeToDecide);
  showWindow();
  ASSERT_EQ(showing(), Id::swipeToDecide);

  // The manager must notice the destruction by itself, or showingId() would still name the mark
  // and block every later tip. The anchor stays registered, so retryPending() alone brings the tip
  // back.
  delete manager().overlay();
  EXPECT_EQ(showing(), std::nullopt);
  EXPECT_TRUE(controller_.seen().isEmpty());
  manager().retryPending();
  EXPECT_EQ(showing(), Id::swipeToDecide) << "still registered, still unseen";
}

TEST_F(CoachMarkTourTest, ClicksOnTheScrimAndOnTheHoleDoNothing) {
  load();
  QPushButton* swipe = addButton(QStringLiteral("swipe"));
  int clicks = 0;
  QObject::connect(swipe, &QPushButton::clicked, [&clicks] { ++clicks; });
  CoachMarkAnchor::attach(swipe, Id::swipeToDecide);
  showWindow();
  ASSERT_EQ(showing(), Id::swipeToDecide);
  CoachMarkOverlay* overlay = manager().overlay();

  const QPoint onTheHole = swipe->mapTo(navigator_, swipe->rect().center());
  // These clicks are sent straight to the overlay, so they show that it does not pass them on or
  // close. The widgetAt() check below adds that the overlay is also the topmost widget over the
  // hole, where a real click would land.
  QTest::mouseClick(overlay, Qt::LeftButton, {}, onTheHole);
  QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(790, 590));
  QTest::mouseDClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
  settle();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(showing(), Id::swipeToDecide);
  EXPECT_EQ(QApplication::widgetAt(overlay->mapToGlobal(onTheHole)), overlay);
  EXPECT_TRUE(controller_.seen().isEmpty());
}

TEST_F(CoachMarkTourTest, TheSpotlightFollowsAScrolledListAndAWindowResize) {
  load();
  auto* area = new QScrollArea;
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  for (int row = 0; row < 40; ++row) {
    auto* item = new QPushButton(QString::number(row));
    item->setFixedHeight(40);
    rows->addWidget(item);
    // Row 5 has at least 200 px of rows above it, so it is still in view after the scroll by 100.
    if (row == 5) CoachMarkAnchor::attach(item, Id::acceptSuggestedKeeper);
  }
  area->setWidget(list);
  // The list takes the width of the viewport, so a narrower window also narrows the row and the
  // hole must be measured again, not just moved.
  area->setWidgetResizable(true);
  column_->addWidget(area);
  showWindow();
  ASSERT_EQ(showing(), Id::acceptSuggestedKeeper);
  const QWidget* target = manager().registeredAnchor(Id::acceptSuggestedKeeper)->control();
  const QRectF before = *manager().overlay()->hole();
  EXPECT_EQ(before, holeAround(target));

  area->verticalScrollBar()->setValue(100);
  settle();
  // Scrolling down by 100 moves the content up by 100, while the size of the hole stays the same.
  EXPECT_EQ(*manager().overlay()->hole(), before.translated(0, -100));

  window_->resize(500, 700);
  settle();
  EXPECT_EQ(manager().overlay()->geometry(), navigator_->rect());
  EXPECT_EQ(*manager().overlay()->hole(), holeAround(target));
  EXPECT_NE(manager().overlay()->hole()->width(), before.width()) << "the row is narrower now";
  const QRect callout = manager().overlay()->callout()->geometry();
  // A window 500 px wide still leaves room for the full 300; the callout stands below the row, 12
  // px under the hole.
  EXPECT_EQ(callout.width(), 300);
  EXPECT_EQ(callout.top(), qRound(manager().overlay()->hole()->bottom()) + 12);
}

TEST_F(CoachMarkTourTest, APaintedControlIsHighlightedByItsRectangleAndCountsWhileItsHostPaintsIt) {
  load();
  auto* card = new QWidget;
  card->setFixedHeight(120);
  column_->addWidget(card);
  std::optional<QRect> keepOnlyRect;  // the card shows no such control yet
  // The callback gives the painted control's rectangle in the card's own coordinates, or nullopt
  // while the card paints no such control. The anchor then counts as having nothing to show,
  // though the card itself is visible.
  CoachMarkAnchor::attach(card, Id::keepOnlyThis, [&keepOnlyRect] { return keepOnlyRect; });
  showWindow();
  EXPECT_EQ(manager().registeredAnchor(Id::keepOnlyThis), nullptr) << "nothing painted: nothing to point at";
  EXPECT_EQ(showing(), std::nullopt);
  EXPECT_TRUE(controller_.seen().isEmpty());

  keepOnlyRect = QRect(20, 30, 40, 24);
  // Changing the variable tells the anchor nothing; the repaint is what makes it ask the callback
  // again.
  card->update();
  settle();
  ASSERT_EQ(showing(), Id::keepOnlyThis);
  const QPoint cardAt = card->mapTo(navigator_, QPoint(0, 0));
  // The rectangle (20, 30, 40, 24) is moved by the card's position and grown by 6 on each side: 20
  // - 6 = 14, 30 - 6 = 24, 40 + 12 = 52, 24 + 12 = 36.
  EXPECT_EQ(manager().overlay()->hole(), QRectF(cardAt.x() + 14, cardAt.y() + 24, 52, 36));

  keepOnlyRect = QRect(60, 30, 40, 24);
  card->update();
  settle();
  EXPECT_EQ(manager().overlay()->hole(), QRectF(cardAt.x() + 54, cardAt.y() + 24, 52, 36)) << "a repaint measures it";

  // With no rectangle the anchor withdraws like a hidden control: the tip goes and the mark stays
  // unseen, so it can show again when the rectangle returns.
  keepOnlyRect.reset();
  card->update();
  settle();
  EXPECT_EQ(showing(), std::nullopt) << "the control left its host";
  EXPECT_TRUE(controller_.seen().isEmpty());
  keepOnlyRect = QRect(20, 30, 40, 24);
  card->update();
  settle();
  EXPECT_EQ(showing(), Id::keepOnlyThis) << "and came back";
}

TEST_F(CoachMarkTourTest, AControlWithoutABoxKeepsTheTipWhereItWasButEndsItAsSeenWhenTheTipIsBuilt) {
  load();
  QPushButton* trash = addButton(QStringLiteral("trash"));
  CoachMarkAnchor::attach(trash, Id::trashBadge);
  showWindow();
  ASSERT_EQ(showing(), Id::trashBadge);
  const QRectF shown = *manager().overlay()->hole();

  // An empty box while the tip is up keeps the last hole, so a passing layout state does not end
  // the tip.
  trash->setFixedSize(0, 0);
  settle();
  EXPECT_EQ(showing(), Id::trashBadge);
  EXPECT_EQ(manager().overlay()->hole(), shown) << "a missing box alone changes nothing";

  // Shown anew with no box, the tip is built without a target and ends as seen.
  trash->hide();
  trash->show();
  settle();
  // The mark is stored without a press on "Got it", so a tip that has no target is not tried over
  // and over.
  EXPECT_TRUE(waitFor([this] { return storedSeen() == QStringList{"trashBadge"}; }));
  EXPECT_EQ(showing(), std::nullopt);
}

TEST_F(CoachMarkTourTest, AFailingStoreIsLoggedAndTheTourGoesOn) {
  // The log is started before anything fails, so that the failure has a log file to go to.
  awaitTask(DiagnosticsLog::instance().init());
  load();
  CoachMarkAnchor::attach(addButton(QStringLiteral("swipe")), Id::swipeToDecide);
  CoachMarkAnchor::attach(addButton(QStringLiteral("trash")), Id::trashBadge);
  showWindow();
  ASSERT_EQ(showing(), Id::swipeToDecide);
  // Done only after the load and the first tip, so it is the write caused by "Got it" that fails.
  makeConfigHomeUnmakeable();

  pressGotIt();
  EXPECT_TRUE(waitFor([] { return showing() == Id::trashBadge; }));
  // The mark counts as seen in memory although it could not be stored; otherwise the same tip
  // would come back instead of the next one.
  EXPECT_TRUE(controller_.isSeen(Id::swipeToDecide));
  EXPECT_TRUE(waitFor([this] { return eventsIn(currentLog()).contains(QStringLiteral("coach_mark_store_failed")); }));
}

}  // namespace
}  // namespace tovrin::app
