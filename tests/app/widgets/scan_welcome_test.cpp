// The welcome scene on a stand-in home screen (a title bar with the logo, a body with the
// anchor): when it plays and at what size, skipping, the hand-over to the title-bar logo,
// replays, reduced motion, and a scan starting mid-run. Time is stepped by hand.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "services/onboarding/welcome_animation.h"
#include "support/await_task.h"
#include "support/stepped_animation_driver.h"
#include "theme/motion_preference.h"
#include "widgets/keeper_welcome/logo_flight.h"
#include "widgets/keeper_welcome/scan_header_logo.h"
#include "widgets/keeper_welcome/scan_welcome.h"
#include "widgets/keeper_welcome/scan_welcome_anchor.h"
#include "widgets/keeper_welcome/scan_welcome_controller.h"

namespace tovrin::app {
namespace {

using Phase = ScanWelcome::Phase;

// A window with the title-bar logo above a body whose anchor lies `room` + 28 px below the
// body's top (or half way down the body when `room` is none).
class StandInHome {
 public:
  // The order matters: the logo needs the controller, and the scene needs the logo, the anchor and
  // the body. The window gets its size before the scene is built, because the scene measures the
  // room above the anchor.
  StandInHome(bool autoplay, std::optional<int> room) : controller(autoplay) {
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new QHBoxLayout;
    logo = new ScanHeaderLogo(controller, QStringLiteral("Play the Tovrin animation"));
    title->addWidget(logo);
    title->addWidget(new QLabel(QStringLiteral("Tovrin")));
    title->addStretch();
    column->addLayout(title);
    body = new QWidget;
    column->addWidget(body, 1);
    // The body's content column, which scrolling would move.
    content = new QWidget(body);
    (new QVBoxLayout(body))->addWidget(content);
    // Without margins here and in the content column, the spacer's height alone decides how far
    // down the anchor lies.
    body->layout()->setContentsMargins(0, 0, 0, 0);
    auto* bodyColumn = new QVBoxLayout(content);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    if (room) {
      auto* above = new QWidget;
      // Adds what the scene keeps free below and above itself, so exactly `room` is left for it:
      // 72 gives a spacer of 72 + 28 = 100 px.
      above->setFixedHeight(*room + ScanWelcome::kGapAboveAnchor + ScanWelcome::kRoomAboveScene);
      bodyColumn->addWidget(above);
    } else {
      // Together with the equal stretch below the anchor, this holds it half way down, so its
      // place changes with the window's height.
      bodyColumn->addStretch(1);
    }
    anchor = new ScanWelcomeAnchor;
    bodyColumn->addWidget(anchor);
    bodyColumn->addStretch(1);
    window.resize(600, 800);
    buildScene();
    window.show();
    testing::SteppedAnimationDriver::settle();
  }

  // The scene as the home screen builds it while no scan runs.
  void buildScene() {
    // A child of the body but not part of its layout: the scene lies over the content and places
    // itself by the anchor. The controller is passed by pointer and kept from one scene to the
    // next.
    scene = new ScanWelcome({&controller, logo, anchor, body, QStringLiteral("label")}, body);
    // No side means that the scene has nothing to play or too little room, and it stays hidden.
    scene->setVisible(scene->side().has_value());
  }

  // Measured through the window, so it includes any shift of the content column inside the body.
  int anchorTopInBody() const { return anchor->mapTo(&window, QPoint()).y() - body->mapTo(&window, QPoint()).y(); }

  // Declared before the window, so it is destroyed after it: the logo and the scene go with the
  // window and refer to the controller until then.
  ScanWelcomeController controller;
  QWidget window;
  ScanHeaderLogo* logo = nullptr;
  QWidget* body = nullptr;
  QWidget* content = nullptr;
  ScanWelcomeAnchor* anchor = nullptr;
  // Becomes null by itself when a test deletes the scene, or when the body takes it along.
  QPointer<ScanWelcome> scene;
};

class ScanWelcomeTest : public ::testing::Test {
 protected:
  // Forces animations on, whatever the platform's setting, since without them nothing plays.
  // TearDown lifts the override from the shared instance.
  void SetUp() override { MotionPreference::instance().setOverride(true); }
  void TearDown() override { MotionPreference::instance().setOverride(std::nullopt); }

  // Clicks the scene to its end and steps until the logo has taken off.
  void skipToFlight(StandInHome& home) {
    QTest::mouseClick(home.scene, Qt::LeftButton);
    // The wordmark's wait and the take-off wait follow one another; the extra 40 ms let the frame
    // that starts the flight come through.
    time.advance(ScanWelcome::kWordmarkWaitMs + ScanWelcome::kTakeOffWaitMs + 40);
    ASSERT_EQ(home.scene->phase(), Phase::flying);
  }

  // Made before and destroyed after the home of each test, so the scene's animations are stepped
  // by hand for their whole life.
  testing::SteppedAnimationDriver time;
};

TEST_F(ScanWelcomeTest, PlaysOnlyWithRoomForTheSmallestSceneAndAtMostTheLargest) {
  struct Case {
    int room;
    std::optional<int> side;
  };
  // The edges of the size rule: 72 just fits, 71 is one pixel short, 100 is used in full and 400
  // is cut to the largest side, 150.
  for (const Case& c : {Case{72, 72}, Case{71, std::nullopt}, Case{100, 100}, Case{400, 150}}) {
    StandInHome home(true, c.room);
    SCOPED_TRACE(::testing::Message() << "room " << c.room);
    EXPECT_EQ(home.scene->side(), c.side);
    EXPECT_EQ(home.scene->phase(), c.side ? Phase::playing : Phase::gone);
    EXPECT_EQ(home.scene->isVisible(), c.side.has_value());
    EXPECT_EQ(home.controller.logoHidden(), c.side.has_value()) << "the logo shows again when it cannot play";
    if (!c.side) continue;
    // Bottom centre 16 px above the anchor's top centre.
    const QRect box = home.scene->geometry();
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so 1 is added to get
    // the edge.
    EXPECT_EQ(box.bottom() + 1, home.anchorTopInBody() - ScanWelcome::kGapAboveAnchor);
    // The two rectangles have different parents, but the content column starts at the body's left
    // edge, so their x values compare. One pixel is allowed for rounding.
    EXPECT_NEAR(box.center().x(), home.anchor->geometry().center().x(), 1);
  }
}

TEST_F(ScanWelcomeTest, SceneTimeRunsSlowerThanTheClock) {
  StandInHome home(true, 200);
  time.advance(ScanWelcome::kClockMs / 2);
  // Half of the clock time must give half of the scene's 3,700 ms, which is 1,850; the tolerance
  // is for the length of a frame.
  EXPECT_NEAR(home.scene->sceneTimeMs(), 1850, 20);
}

TEST_F(ScanWelcomeTest, AClickSkipsToTheEndThenTheWordmarkFadesTheLogoFliesAndLands) {
  StandInHome home(true, 200);
  time.advance(500);
  QTest::mouseClick(home.scene, Qt::LeftButton);
  // The click jumps to the exact end of the scene, but the phase stays at playing through the
  // waits that follow.
  EXPECT_EQ(home.scene->sceneTimeMs(), 3700);
  EXPECT_EQ(home.scene->phase(), Phase::playing);

  time.advance(ScanWelcome::kWordmarkWaitMs - 30);
  EXPECT_FALSE(home.scene->wordmarkHidden());
  // From 30 ms before the end of the wait to 10 ms past it, which pins the moment between two
  // close steps.
  time.advance(40);
  EXPECT_TRUE(home.scene->wordmarkHidden());

  // Starts 10 ms into the second wait, so this stops 30 ms short of take-off and the next 40 ms go
  // 10 ms past it.
  time.advance(ScanWelcome::kTakeOffWaitMs - 40);
  EXPECT_EQ(home.scene->phase(), Phase::playing);
  time.advance(40);
  ASSERT_EQ(home.scene->phase(), Phase::flying);
  // The flight's layer is deleted on landing, so it is held by a QPointer that turns null then.
  QPointer<LogoFlight> flight = home.scene->flight();
  ASSERT_TRUE(flight);
  // The layer lies above the window's other widgets and must let clicks through. Its parent is the
  // window, because a child of the body would be clipped before it reached the title bar.
  EXPECT_TRUE(flight->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(flight->parentWidget(), &home.window);
  EXPECT_TRUE(home.controller.logoHidden());

  time.advance(LogoFlight::kFlightMs - 40);
  EXPECT_EQ(home.scene->phase(), Phase::flying);
  EXPECT_EQ(home.controller.landingCount(), 0);
  time.advance(40);
  EXPECT_FALSE(flight) << "the flight's layer is removed";
  EXPECT_EQ(home.scene->phase(), Phase::gone);
  EXPECT_FALSE(home.scene->isVisible());
  EXPECT_FALSE(home.controller.logoHidden());
  EXPECT_EQ(home.controller.landingCount(), 1);
  // The pop has already begun to shrink by the few milliseconds since landing, hence a bound a
  // little below 1.25.
  EXPECT_GT(home.logo->popScale(), 1.2) << "the logo pops from 1.25";
  time.advance(ScanHeaderLogo::kPopMs + 20);
  EXPECT_DOUBLE_EQ(home.logo->popScale(), 1.0);
}

TEST_F(ScanWelcomeTest, TheFlightEndsOnTheTitleBarLogo) {
  StandInHome home(true, 200);
  skipToFlight(home);
  QPointer<LogoFlight> flight = home.scene->flight();
  ASSERT_TRUE(flight);
  // Moved into window coordinates, which are those of the flight's layer, so the two rectangles
  // can be compared.
  const QRectF target = QRectF(home.logo->logoRect()).translated(home.logo->mapTo(&home.window, QPoint()));
  // Room for 200 is cut to a side of 150, and 0.46 of that is 69 px.
  EXPECT_NEAR(flight->iconRect().width(), 0.46 * 150, 1) << "from the scene's logo square";
  QRectF last;
  // The layer disappears on landing, so the last rectangle is saved before each step. The limit of
  // 100 frames ends the loop should the flight never land.
  for (int frame = 0; flight && frame < 100; ++frame) {
    last = flight->iconRect();
    time.advance(testing::SteppedAnimationDriver::kFrameMs);
  }
  EXPECT_LT(std::abs(last.width() - target.width()), 1);
  EXPECT_LT((last.center() - target.center()).manhattanLength(), 2);
}

TEST_F(ScanWelcomeTest, LogoClicksDuringPlayAndFlightAreIgnored) {
  StandInHome home(true, 200);
  time.advance(1000);
  const double before = home.scene->sceneTimeMs();
  QTest::mouseClick(home.logo, Qt::LeftButton);
  time.advance(16);
  EXPECT_EQ(home.scene->phase(), Phase::playing);
  // A restart would have set the time back to near 0, far below the value after 1,000 ms.
  EXPECT_GT(home.scene->sceneTimeMs(), before) << "not restarted";

  skipToFlight(home);
  QTest::mouseClick(home.logo, Qt::LeftButton);
  EXPECT_EQ(home.scene->phase(), Phase::flying);
  time.advance(LogoFlight::kFlightMs + 20);
  // A click taken up in flight would show here as a second landing or as a scene that is playing
  // again.
  EXPECT_EQ(home.controller.landingCount(), 1);
  EXPECT_EQ(home.scene->phase(), Phase::gone);
}

TEST_F(ScanWelcomeTest, AReplayAfterLandingPlaysFromTheStart) {
  StandInHome home(true, 200);
  skipToFlight(home);
  time.advance(LogoFlight::kFlightMs + 20);
  ASSERT_EQ(home.scene->phase(), Phase::gone);

  QTest::mouseClick(home.logo, Qt::LeftButton);
  EXPECT_EQ(home.scene->phase(), Phase::playing);
  EXPECT_TRUE(home.controller.logoHidden());
  EXPECT_FALSE(home.scene->wordmarkHidden());
  time.advance(ScanWelcome::kClockMs / 10);
  EXPECT_EQ(home.scene->side(), 150);
  // A tenth of the clock gives a tenth of 3,700, so the replay began at 0 and not at the end where
  // the click had left it.
  EXPECT_NEAR(home.scene->sceneTimeMs(), 370, 20);
}

TEST_F(ScanWelcomeTest, WithoutAnimationsNothingAutoplaysAndTheLogoDoesNotReplay) {
  MotionPreference::instance().setOverride(false);
  WelcomeAnimation firstLaunch;
  testing::awaitTask(firstLaunch.load());
  // The state is fresh and loaded, which with animations on allows autoplay, so the refusal comes
  // from the motion setting alone.
  EXPECT_FALSE(ScanWelcomeController::autoplayFor(firstLaunch, MotionPreference::instance().animationsEnabled()));

  StandInHome home(false, 200);
  EXPECT_EQ(home.scene->phase(), Phase::gone);
  QTest::mouseClick(home.logo, Qt::LeftButton);
  time.advance(100);
  EXPECT_EQ(home.scene->phase(), Phase::gone);
  EXPECT_FALSE(home.controller.logoHidden());
}

TEST_F(ScanWelcomeTest, TurningAnimationsOffMidRunStopsAndShowsTheLogo) {
  StandInHome home(true, 200);
  time.advance(800);
  MotionPreference::instance().setOverride(false);
  EXPECT_EQ(home.scene->phase(), Phase::gone);
  EXPECT_FALSE(home.scene->isVisible());
  // The scene stops at once, but the logo comes back a turn of the event loop later, so that is
  // let through first.
  testing::SteppedAnimationDriver::settle();
  EXPECT_FALSE(home.controller.logoHidden());
  // Longer than a whole run with its flight, so a timer left over from the stopped run would have
  // fired by now.
  time.advance(5000);
  EXPECT_EQ(home.controller.landingCount(), 0);
}

TEST_F(ScanWelcomeTest, AScanStartedMidRunOrMidFlightRemovesTheSceneWithoutALateLanding) {
  for (const bool inFlight : {false, true}) {
    SCOPED_TRACE(inFlight ? "mid-flight" : "mid-run");
    StandInHome home(true, 200);
    time.advance(1200);
    QPointer<LogoFlight> flight;
    if (inFlight) {
      skipToFlight(home);
      flight = home.scene->flight();
    }
    // Deleted while its timers, or the flight it started, are still going; these must end with it
    // and not report to the controller later.
    delete home.scene.data();  // the home screen drops the scene while a scan runs
    // Says something in the mid-flight pass, where deleting the scene must take the layer with it;
    // in the other pass the pointer was empty from the start.
    EXPECT_FALSE(flight);
    testing::SteppedAnimationDriver::settle();
    EXPECT_FALSE(home.controller.logoHidden()) << "shown again after the next frame";
    time.advance(5000);
    EXPECT_EQ(home.controller.landingCount(), 0);
    // If the click hid the logo now, no scene would be there to land and show it again.
    QTest::mouseClick(home.logo, Qt::LeftButton);  // no scene listens any more
    EXPECT_FALSE(home.controller.logoHidden());
  }
}

TEST_F(ScanWelcomeTest, AutoplaysOncePerLaunchAndNeverAfterAFirstScan) {
  WelcomeAnimation state;
  EXPECT_FALSE(ScanWelcomeController::autoplayFor(state, true)) << "not before it has loaded";
  testing::awaitTask(state.load());
  EXPECT_TRUE(ScanWelcomeController::autoplayFor(state, true));

  StandInHome home(true, 200);
  EXPECT_EQ(home.scene->phase(), Phase::playing);
  delete home.scene.data();  // a scan runs ...
  // Uses the same controller, which has already given its autoplay to the first scene; a new
  // controller would stand for a new launch.
  home.buildScene();         // ... and ends: the scene is built again
  testing::SteppedAnimationDriver::settle();
  EXPECT_EQ(home.scene->phase(), Phase::gone) << "autoplay is handed out once";

  testing::awaitTask(state.markFirstScanDone());
  EXPECT_FALSE(ScanWelcomeController::autoplayFor(state, true));
  // A second object, loaded afresh, proves that the finished first scan was stored and not just
  // remembered by `state`.
  WelcomeAnimation nextLaunch;
  testing::awaitTask(nextLaunch.load());
  EXPECT_FALSE(ScanWelcomeController::autoplayFor(nextLaunch, true));
}

TEST_F(ScanWelcomeTest, AResizeMidRunMeasuresAgain) {
  StandInHome home(true, std::nullopt);
  time.advance(300);
  ASSERT_EQ(home.scene->side(), 150);
  // A height of 800 leaves more than the 150 the scene can use. At 300 the anchor moves up and the
  // room falls below that, so the side has to shrink.
  home.window.resize(600, 300);
  time.advance(32);
  const int room = home.anchorTopInBody() - ScanWelcome::kGapAboveAnchor - ScanWelcome::kRoomAboveScene;
  // These two check the setup: outside 72 to 149 the scene would either vanish or keep its size,
  // and the test would show nothing.
  ASSERT_LT(room, 150);
  ASSERT_GE(room, 72);
  EXPECT_EQ(home.scene->side(), room);
  EXPECT_EQ(home.scene->phase(), Phase::playing);
  EXPECT_EQ(home.scene->geometry().bottom() + 1, home.anchorTopInBody() - ScanWelcome::kGapAboveAnchor);
}

TEST_F(ScanWelcomeTest, FollowsTheAnchorWhenItsColumnMoves) {
  StandInHome home(true, 200);
  const QRect before = home.scene->geometry();
  home.content->move(0, -40);  // as a scrolling column moves
  // Checked without stepping the time: the scene is not inside the moved column, so it has to
  // follow the anchor in the same call.
  EXPECT_EQ(home.scene->geometry().top(), before.top() - 40);
}

}  // namespace
}  // namespace tovrin::app
