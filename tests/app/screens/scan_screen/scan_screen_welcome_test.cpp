// The welcome animation on the real home screen: when it plays by itself, where the scene
// stands (over the body, above the picker's anchor, following it as the idle view changes in
// place or is built again for a new language), the title bar's logo it lands in, and a scan
// removing it. Time is stepped by hand.
#include "app/screens/scan_screen/scan_screen_fixture.h"
#include "l10n/lookup.h"
#include "support/stepped_animation_driver.h"
#include "utils/app_locale.h"
#include "widgets/keeper_welcome/logo_flight.h"
#include "widgets/keeper_welcome/scan_header_logo.h"
#include "widgets/keeper_welcome/scan_welcome.h"
#include "widgets/keeper_welcome/scan_welcome_anchor.h"
#include "widgets/keeper_welcome/scan_welcome_controller.h"

#include <QScrollArea>

namespace tovrin::app {
namespace {

using Phase = ScanWelcome::Phase;

// The scene is driven on a stepped clock with animations switched on, since the fixture itself
// runs with them off. The helpers look their widgets up anew on each call, because a scan or a new
// language can replace the scene, its anchor or the whole idle view during a test.
class ScanScreenWelcomeTest : public ScanScreenTest {
 public:
  ScanScreenWelcomeTest() { MotionPreference::instance().setOverride(true); }
  // The members of this class are destroyed before those of its base. Left to the fixture, the
  // navigator would outlive time_ and its widgets would still have animations running when the
  // driver goes.
  ~ScanScreenWelcomeTest() override {
    navigator_.reset();  // while the animation driver is still installed
    settle();
  }

  // The stored state is loaded before the screen opens, because a screen opened without it does
  // not play the scene by itself. The 32 ms then let the scene get started and take its place.
  void openLoaded() {
    testing::awaitTask(welcome_->load());
    open();
    time_.advance(32);
  }

  ScanWelcome* scene() const { return screen_->welcomeScene(); }
  ScanHeaderLogo* logo() const { return navigator_->findChild<ScanHeaderLogo*>(QStringLiteral("scan.welcomeReplay")); }
  ScanWelcomeAnchor* anchor() const { return navigator_->findChild<ScanWelcomeAnchor*>(); }
  QWidget* body() const { return screen_->findChild<QScrollArea*>()->viewport(); }
  // The anchor's top centre in the body's coordinates.
  QPoint anchorTop() const { return anchor()->mapTo(body(), QPoint(anchor()->width() / 2, 0)); }

  // The scene stands with its bottom centre 16 px above the anchor's top centre.
  void expectAboveTheAnchor() const {
    ASSERT_NE(scene(), nullptr);
    const QRect box = scene()->geometry();
    // QRect::bottom() is the last row inside the box, one less than its lower edge, hence the 1
    // added before the gap is measured.
    EXPECT_EQ(box.bottom() + 1, anchorTop().y() - ScanWelcome::kGapAboveAnchor);
    // The centre of an even width falls between two pixels and is rounded, so the two may differ
    // by one.
    EXPECT_NEAR(box.center().x(), anchorTop().x(), 1);
  }

  testing::SteppedAnimationDriver time_;
};

TEST_F(ScanScreenWelcomeTest, PlaysByItselfOverTheBodyAboveThePickersTitle) {
  openLoaded();
  ASSERT_NE(scene(), nullptr);
  EXPECT_EQ(scene()->phase(), Phase::playing);
  EXPECT_EQ(scene()->parentWidget(), body());
  EXPECT_TRUE(scene()->isVisible());
  const int room = anchorTop().y() - ScanWelcome::kGapAboveAnchor - ScanWelcome::kRoomAboveScene;
  ASSERT_GE(room, 72) << "the idle view stands centred, with room above it";
  // The scene is a square that fills the room above the anchor up to 150 px: a room of 120 gives a
  // side of 120, a room of 200 gives 150. Under 72 px the test stops early, as the view would not
  // stand as expected.
  EXPECT_EQ(scene()->side(), std::min(room, 150));
  expectAboveTheAnchor();
  EXPECT_EQ(scene()->accessibleName(),
            catalogueText(currentLocalizations().catalogue()->scanScreenWelcomeAnimationLabel("Tovrin")));

  // The anchor leads the picker: the title follows it.
  auto* view = find(QStringLiteral("home.idleView"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(anchor()->parentWidget(), view);
  const QString title = catalogueText(currentLocalizations().catalogue()->scanScreenSelectLibrariesTitle());
  for (const QLabel* label : view->findChildren<QLabel*>()) {
    if (label->text() != title) continue;
    EXPECT_GT(label->y(), anchor()->y());
  }

  // The title row: the logo, hidden until the landing, 9 px before "Tovrin™".
  ASSERT_NE(logo(), nullptr);
  EXPECT_TRUE(screen_->findChild<QWidget*>(QStringLiteral("home.titleBar"))->isAncestorOf(logo()));
  EXPECT_EQ(logo()->logoRect().size(), QSize(24, 24));
  // The flag keeps the loop from passing without having compared anything, should no label with
  // the name be found.
  bool nameFound = false;
  for (const QLabel* label : logo()->parentWidget()->findChildren<QLabel*>()) {
    if (label->text() != QStringLiteral("Tovrin™")) continue;
    nameFound = true;
    // The logo's rectangle is in the logo's own coordinates, so the widget's x is added to reach
    // those of the row. The 1 turns the last column into the right edge, from which the 9 px are
    // counted.
    EXPECT_EQ(label->x() - (logo()->x() + logo()->logoRect().right() + 1), 9);
  }
  EXPECT_TRUE(nameFound);
}

// A click does not end the scene but jumps it to 3700 ms. From there it goes through the two
// waits, the flight to the title bar and the landing, and a click on the landed logo starts it
// from the beginning.
TEST_F(ScanScreenWelcomeTest, ASkippedSceneLandsInTheTitleBarLogo) {
  openLoaded();
  time_.advance(600);
  QTest::mouseClick(scene(), Qt::LeftButton);
  EXPECT_EQ(scene()->sceneTimeMs(), 3700);
  // The two waits follow one another, so their lengths are added. The extra 20 ms carry the clock
  // past the boundary, into the flight.
  time_.advance(ScanWelcome::kWordmarkWaitMs + ScanWelcome::kTakeOffWaitMs + 20);
  ASSERT_EQ(scene()->phase(), Phase::flying);
  ASSERT_NE(scene()->flight(), nullptr);
  // Qt clips a child widget to its parent. The logo flies from the body to the title bar, so it
  // has to belong to the window; inside the body's viewport it would vanish at the edge.
  EXPECT_EQ(scene()->flight()->parentWidget(), screen_->window());
  time_.advance(LogoFlight::kFlightMs + 20);
  EXPECT_EQ(scene()->phase(), Phase::gone);
  EXPECT_FALSE(scene()->isVisible());
  EXPECT_TRUE(logo()->isVisible());
  EXPECT_GT(logo()->popScale(), 1.1) << "the logo pops as the icon lands";

  QTest::mouseClick(logo(), Qt::LeftButton);
  time_.advance(32);
  EXPECT_EQ(scene()->phase(), Phase::playing) << "a click on the logo plays it again";
  EXPECT_LT(scene()->sceneTimeMs(), 100);
}

TEST_F(ScanScreenWelcomeTest, TheSceneFollowsItsAnchorThroughChangesAndRebuildsOfTheIdleView) {
  openLoaded();
  time_.advance(200);
  const QPointer<QWidget> firstView = find(QStringLiteral("home.idleView"));
  click(QStringLiteral("home.tipsToggle"));  // the view changes in place, taller
  // The tips need longer than these 32 ms to open, so the view is still growing and its anchor
  // still moving when the position is checked.
  time_.advance(32);
  EXPECT_EQ(find(QStringLiteral("home.idleView")), firstView.data());
  EXPECT_EQ(scene()->phase(), Phase::playing);
  EXPECT_EQ(anchor()->parentWidget(), firstView.data());
  expectAboveTheAnchor();

  appLocale().setValue(l10n::parseLocale("de"));  // a new language builds the view again
  settle();
  time_.advance(32);
  EXPECT_FALSE(firstView);
  EXPECT_EQ(scene()->phase(), Phase::playing);
  EXPECT_EQ(anchor()->parentWidget(), find(QStringLiteral("home.idleView")));
  expectAboveTheAnchor();
  // The locale belongs to the whole application, so it is put back for the tests that run
  // afterwards.
  appLocale().setValue(std::nullopt);
}

// The scan starts once while the scene plays and once while its logo is in the air. Either way the
// scene goes at once, no landing is counted afterwards, and the logo in the title bar must not
// stay hidden, since no landing will come to show it.
TEST_F(ScanScreenWelcomeTest, AScanStartedMidRunRemovesTheSceneWithoutALateLanding) {
  for (const bool inFlight : {false, true}) {
    SCOPED_TRACE(inFlight ? "mid-flight" : "mid-run");
    fakes_ = std::make_unique<testing::FakeAppServices>();
    // Autoplay is handed out once by each WelcomeAnimation, so the second turn needs a new one or
    // its scene would not play at all.
    welcome_ = std::make_unique<WelcomeAnimation>();
    openLoaded();
    time_.advance(300);
    QPointer<LogoFlight> flight;
    if (inFlight) {
      QTest::mouseClick(scene(), Qt::LeftButton);
      time_.advance(ScanWelcome::kWordmarkWaitMs + ScanWelcome::kTakeOffWaitMs + 20);
      flight = scene()->flight();
      ASSERT_TRUE(flight);
    }
    EXPECT_TRUE(screen_->welcomeController().logoHidden());
    startScan({"/A"});
    ASSERT_TRUE(screen_->isBusy());
    EXPECT_EQ(scene(), nullptr);
    EXPECT_FALSE(flight) << "the flying logo goes with it";
    time_.advance(16);
    EXPECT_FALSE(screen_->welcomeController().logoHidden()) << "the logo shows again after the next frame";
    // Five seconds are more than was left of the scene and its flight. An animation still running
    // unseen would land within them and raise the count.
    time_.advance(5000);
    EXPECT_EQ(screen_->welcomeController().landingCount(), 0);

    click(QStringLiteral("scan.cancel"));
    click(QStringLiteral("scan.cancelConfirm"));
    ASSERT_FALSE(screen_->isBusy());
    ASSERT_NE(scene(), nullptr) << "built again for the idle view";
    time_.advance(32);
    EXPECT_EQ(scene()->phase(), Phase::gone) << "autoplay is handed out once";
    navigator_.reset();
    settle();
  }
}

// The scene plays by itself when three things hold together: the state is loaded, no first scan is
// recorded, and animations are on. Each row after the first breaks one of them.
TEST_F(ScanScreenWelcomeTest, AutoplaysOnlyWhileLoadedBeforeAFirstScanWithAnimationsOn) {
  const struct {
    const char* name;
    bool loaded;
    bool firstScanDone;
    bool animations;
    bool plays;
  } cases[] = {
      {"first launch", true, false, true, true},
      {"state not loaded", false, false, true, false},
      {"animations off", true, false, false, false},
      {"after a first scan", true, true, true, false},  // last: it stores the first scan
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_ = std::make_unique<testing::FakeAppServices>();
    welcome_ = std::make_unique<WelcomeAnimation>();
    if (c.firstScanDone) testing::awaitTask(welcome_->markFirstScanDone());
    if (c.loaded) testing::awaitTask(welcome_->load());
    // This replaces the setting made in the constructor, and it comes before open() because the
    // screen decides on autoplay as it opens.
    MotionPreference::instance().setOverride(c.animations);
    open();
    time_.advance(32);
    ASSERT_NE(scene(), nullptr);
    EXPECT_EQ(scene()->phase() == Phase::playing, c.plays);
    // The logo may be hidden only while a scene is on its way to land in it. Without one, nothing
    // would bring it back, so it has to show from the start.
    EXPECT_EQ(screen_->welcomeController().logoHidden(), c.plays);
    navigator_.reset();
    settle();
  }
}

TEST_F(ScanScreenWelcomeTest, ACompletedScanIsTheFirstScanDone) {
  openLoaded();
  startScan({"/A"});
  scan()->done(summaryOf(4));
  waitUntil([&] { return !summaries_.requests.empty(); });
  EXPECT_TRUE(welcome_->firstScanDone());
  // A second object stands in for the next start of the app. It can know of the scan only by
  // loading what the first one stored, so this proves that the mark outlasts the object in memory.
  WelcomeAnimation nextLaunch;
  testing::awaitTask(nextLaunch.load());
  EXPECT_TRUE(nextLaunch.firstScanDone());
}

}  // namespace
}  // namespace tovrin::app
