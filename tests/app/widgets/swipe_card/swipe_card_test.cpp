// The swipe card driven by pointer events with set timestamps while animation time moves in
// 16 ms frames by hand: which releases decide, spring back or fling, when a decision is
// announced, a press that stops a flight, a kept photo's protection, the switch to zooming by
// a second touch point or a touchpad pinch, zooming by double click and Ctrl+wheel about the
// pointer, and what the card paints (the photo, the drag's tints).
//
// Qt takes a started animation's first step on the next frame, so an animation of d ms ends
// on the frame after d: checks look one frame before d and one frame after it.
#include "widgets/swipe_card/swipe_card.h"

#include <gtest/gtest.h>

#include <QtGui/qtestsupport_gui.h>
#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTemporaryDir>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>

#include "support/fakes/fake_library_client.h"
#include "support/fakes/fake_photo_sources.h"
#include "support/stepped_animation_driver.h"
#include "support/ui_harness.h"
#include "support/ui_wait.h"
#include "theme/motion_preference.h"
#include "widgets/review_grid/image_loader.h"
#include "widgets/swipe_card/swipe_card_painter.h"

namespace tovrin::testing {
namespace {

using app::PhotoAction;

// One left-button drag: where the pointer is (relative to where it was pressed) at which
// event time; released where and when the last sample is.
class Stroke {
 public:
  // Straight to `delta` (from the stroke's last point) at `speed` px/s, a move every 4 ms.
  Stroke& steady(QPointF delta, qreal speed) {
    // A stroke continues from its last sample in both place and time, so calls can be chained: 200
    // px right and then 170 px left ends 30 px right of the press.
    const QPointF from = samples_.back().second;
    const qint64 start = samples_.back().first;
    // 30 px at 800 px/s last 37.5 ms: moves at 4, 8 and so on up to 36 ms, then the exact end
    // point at 38. Rounding the end up keeps its time from falling before the last move.
    const qreal durationMs = std::hypot(delta.x(), delta.y()) / speed * 1000;
    for (qreal t = 4; t < durationMs; t += 4) samples_.push_back({start + qint64(t), from + delta * (t / durationMs)});
    samples_.push_back({start + qint64(std::ceil(durationMs)), from + delta});
    return *this;
  }
  // The pointer stays where it is for `ms`.
  Stroke& hold(qint64 ms) {
    // One later sample at the same place is enough: drag() sends it as a move without distance,
    // and the release follows at that same time.
    samples_.push_back({samples_.back().first + ms, samples_.back().second});
    return *this;
  }
  const std::vector<std::pair<qint64, QPointF>>& samples() const { return samples_; }

 private:
  // The first sample is the press itself, so samples_ is not empty when steady() and hold() read
  // its back.
  std::vector<std::pair<qint64, QPointF>> samples_{{1000, QPointF()}};
};

enum class Outcome { back, keep, delete_ };

class SwipeCardTest : public ::testing::Test {
 protected:
  static constexpr QSize kWindow{800, 600};
  static constexpr QRect kCardGeometry{100, 50, 600, 500};

  SwipeCardTest() { window_->resize(kWindow); }

  // A card of a photo that is not on disk (the notice shows; gestures do not care).
  app::SwipeCard& makeCard(std::optional<PhotoAction> decision = std::nullopt, const QString& file = QString()) {
    // The window owns the card, and card_ only points to the newest one. A test that makes several
    // cards deletes each itself or leaves it to the window. The connections end with their card,
    // but decided_, cleared_ and keepBlocked_ keep counting across cards, so loops reset those
    // they compare afresh.
    bridge::PhotoDto photo;
    photo.id = 11;
    photo.path = (file.isEmpty() ? folder_.filePath(QStringLiteral("absent.jpg")) : file).toStdString();
    card_ = new app::SwipeCard(photo, decision, library_, sources_, loader_, window_.get());
    card_->setGeometry(kCardGeometry);
    QObject::connect(card_, &app::SwipeCard::decided, [this](PhotoAction action) { decided_.push_back(action); });
    QObject::connect(card_, &app::SwipeCard::clearRequested,
                     [this](PhotoAction action) { cleared_.push_back(action); });
    QObject::connect(card_, &app::SwipeCard::keepBlocked, [this] { ++keepBlocked_; });
    return *card_;
  }

  void mouse(QEvent::Type type, QPointF at, qint64 ms, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The position is in the card widget's coordinates. The timestamp is set by hand so that a
    // stroke's speed comes from its samples and not from how fast the test runs.
    QMouseEvent event(type, at, card_->mapToGlobal(at), button, held, modifiers);
    event.setTimestamp(quint64(ms));
    QApplication::sendEvent(card_, &event);
  }
  void press(QPointF at, qint64 ms) { mouse(QEvent::MouseButtonPress, at, ms, Qt::LeftButton, Qt::LeftButton); }
  void release(QPointF at, qint64 ms) { mouse(QEvent::MouseButtonRelease, at, ms, Qt::LeftButton, Qt::NoButton); }

  // Presses at the card's centre, moves along the stroke and releases at its end.
  void drag(const Stroke& stroke) {
    // Sample 0 is the press, so the moves start at index 1. The release repeats the last sample's
    // place and time and adds no movement of its own.
    const QPointF start = QRectF(card_->cardRect()).center();
    const auto& samples = stroke.samples();
    press(start, samples.front().first);
    for (size_t i = 1; i < samples.size(); ++i) {
      mouse(QEvent::MouseMove, start + samples[i].second, samples[i].first, Qt::NoButton, Qt::LeftButton);
    }
    release(start + samples.back().second, samples.back().first);
  }

  void doubleClick(QPointF at, qint64 ms) {
    // Qt sends a double click as press, release, double-click event in place of the second press,
    // and release; the card has to cope with the ordinary click that comes first.
    press(at, ms);
    release(at, ms + 40);
    mouse(QEvent::MouseButtonDblClick, at, ms + 120, Qt::LeftButton, Qt::LeftButton);
    release(at, ms + 160);
  }

  bool wheel(QPointF at, int angleY, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(at, card_->mapToGlobal(at), QPoint(), QPoint(0, angleY), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // Cleared before sending, so a true result means the event was taken during its delivery.
    event.setAccepted(false);
    QApplication::sendEvent(card_, &event);
    return event.isAccepted();
  }

  void touch(QEvent::Type type, const std::vector<std::pair<QEventPoint::State, QPointF>>& points, qint64 ms) {
    // The device is made once and shared by all tests in the process, so the events of one gesture
    // come from the same device.
    static QPointingDevice* device = QTest::createTouchDevice();
    QList<QEventPoint> eventPoints;
    for (size_t i = 0; i < points.size(); ++i) {
      const QPointF global = card_->mapToGlobal(points[i].second);
      // A finger's id is its index plus one, so a test must list the same finger at the same index
      // throughout a gesture.
      eventPoints.append(QEventPoint(int(i) + 1, points[i].first, global, global));
    }
    QTouchEvent event(type, device, Qt::NoModifier, eventPoints);
    event.setTimestamp(quint64(ms));
    QApplication::sendEvent(card_, &event);
  }

  void pinch(Qt::NativeGestureType type, qreal value, qint64 ms) {
    const QPointF at = QRectF(card_->cardRect()).center();
    // For a zoom gesture the value is the change in scale, so 0.05 takes zoom 1 to 1.05; the begin
    // and end events carry 0.
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at, card_->mapToGlobal(at), value,
                              QPointF());
    event.setTimestamp(quint64(ms));
    QApplication::sendEvent(card_, &event);
  }

  // The point of the photo (from the card's centre, as fitted at zoom 1) under `at`.
  QPointF photoPointUnder(QPointF at) const {
    // This undoes the mapping of a photo point p to centre + pan + zoom * p. A zoom about the
    // pointer holds if the result is the same before and after it.
    return (at - QRectF(card_->cardRect()).center() - card_->pan()) / card_->zoom();
  }

  bool noAnnouncement() const { return decided_.empty() && cleared_.empty() && keepBlocked_ == 0; }

  SteppedAnimationDriver time_;
  AnimationsOn motion_;
  QTemporaryDir folder_;
  app::ImageCache cache_{64 << 20};
  app::ImageLoader loader_{cache_, 1};
  FakeLibraryClient library_;
  FakePhotoSources sources_;
  // Members are destroyed in reverse order, so the window and its cards go before the library, the
  // sources and the loader that the cards were given. Keep it declared after them.
  std::unique_ptr<QWidget> window_ = std::make_unique<QWidget>();
  app::SwipeCard* card_ = nullptr;
  std::vector<PhotoAction> decided_;
  std::vector<PhotoAction> cleared_;
  int keepBlocked_ = 0;
};

TEST_F(SwipeCardTest, ReleasesDecideOnlyPastTheDistanceOrByAFlingAndAnnounceAfterTheFlight) {
  struct Case {
    const char* name;
    Stroke stroke;
    Outcome outcome;
  };
  // The pairs bracket the rules. Slow drags must pass 110 px. A fling may be shorter, but 20 px is
  // too little and 30 px is enough. At 2000 px/s the stroke (60, 120) moves about 894 px/s across,
  // fast enough for a fling, yet it moves faster still downwards and so springs back; (120, 240)
  // decides by distance alone. A fling must also head away from rest: the stroke ending 30 px
  // right while moving left does not count. Holding for 150 ms lets the speed lapse.
  const std::vector<Case> cases = {
      {"slow to 110", Stroke().steady({110, 0}, 100), Outcome::back},
      {"slow to 111", Stroke().steady({111, 0}, 100), Outcome::keep},
      {"slow to -111", Stroke().steady({-111, 0}, 100), Outcome::delete_},
      {"30 px at 800 px/s", Stroke().steady({30, 0}, 800), Outcome::keep},
      {"-30 px at 800 px/s", Stroke().steady({-30, 0}, 800), Outcome::delete_},
      {"20 px at 800 px/s", Stroke().steady({20, 0}, 800), Outcome::back},
      {"faster down than across", Stroke().steady({60, 120}, 2000), Outcome::back},
      {"faster down than across, past 110", Stroke().steady({120, 240}, 2000), Outcome::keep},
      {"moving left while right of its place", Stroke().steady({200, 0}, 400).steady({-170, 0}, 1500), Outcome::back},
      {"held still before the release", Stroke().steady({60, 0}, 1000).hold(150), Outcome::back},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    decided_.clear();
    app::SwipeCard& card = makeCard();
    drag(c.stroke);
    EXPECT_TRUE(noAnnouncement());
    if (c.outcome == Outcome::back) {
      // Frames fall every 16 ms: 208 is the last one before the spring's 220 ms, and 240 leaves
      // room for the late first step. For the flight of 440 ms the same reckoning gives 432 and
      // 464.
      time_.advance(208);
      EXPECT_FALSE(card.offset().isNull()) << "still springing back";
      time_.advance(32);
      EXPECT_TRUE(card.offset().isNull()) << "at rest after 220 ms";
      EXPECT_FALSE(card.isAnimating());
      time_.advance(500);
      EXPECT_TRUE(noAnnouncement());
    } else {
      const PhotoAction action = c.outcome == Outcome::keep ? PhotoAction::keep : PhotoAction::delete_;
      time_.advance(432);
      EXPECT_TRUE(decided_.empty()) << "not before the 440 ms flight ends";
      time_.advance(32);
      EXPECT_EQ(decided_, std::vector<PhotoAction>{action});
      // The flight ends 1.2 window widths from rest, 960 px here, so the card has left the window
      // when its decision is announced.
      EXPECT_DOUBLE_EQ(card.offset().x(), (action == PhotoAction::keep ? 1.2 : -1.2) * kWindow.width());
      // The extra 500 ms would show a second announcement of the same decision.
      time_.advance(500);
      EXPECT_EQ(decided_.size(), 1u);
      EXPECT_TRUE(cleared_.empty());
    }
    delete card_;
  }
}

TEST_F(SwipeCardTest, TheCardTiltsWithTheDragUpToItsLimit) {
  app::SwipeCard& card = makeCard();
  const QPointF centre = QRectF(card.cardRect()).center();
  press(centre, 0);
  mouse(QEvent::MouseMove, centre + QPointF(60, 10), 100, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(card.offset(), QPointF(60, 10));
  // 60 px across give 0.2, so 200 px would give about 0.67 in proportion; the next check shows the
  // tilt held at 0.35 instead. The 10 px downwards play no part in it.
  EXPECT_DOUBLE_EQ(card.rotation(), 0.2);
  mouse(QEvent::MouseMove, centre + QPointF(-200, 10), 200, Qt::NoButton, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(card.rotation(), -0.35);
}

TEST_F(SwipeCardTest, APressDuringTheFlightStopsItWithoutADecision) {
  app::SwipeCard& card = makeCard();
  drag(Stroke().steady({120, 0}, 100));
  // 200 ms is inside the 440 ms flight, so the card must be somewhere between the release at 120
  // px and the end at 960 px.
  time_.advance(200);
  const QPointF stoppedAt = card.offset();
  ASSERT_GT(stoppedAt.x(), 120);
  ASSERT_LT(stoppedAt.x(), 1.2 * kWindow.width());
  // The press lands on the card where it is now, and its time is later than the stroke's end at
  // 2200 ms. The 600 ms that follow outlast the rest of the flight, so a decision still pending
  // would show.
  press(QRectF(card.cardRect()).center() + stoppedAt, 5000);
  time_.advance(600);
  EXPECT_FALSE(card.isAnimating());
  EXPECT_EQ(card.offset(), stoppedAt) << "the new gesture starts where the card stopped";
  EXPECT_TRUE(decided_.empty());
}

TEST_F(SwipeCardTest, AKeptOrDeletedPhotoIsClearedOrProtectedInsteadOfDecided) {
  struct Case {
    const char* name;
    PhotoAction decision;
    qreal dx;
    std::vector<PhotoAction> cleared;
    int keepBlocked;
  };
  // Repeating the photo's decision asks for it to be cleared, and deleting a kept photo is
  // blocked. In each case the card stays, so it springs back and announces no decision.
  const std::vector<Case> cases = {
      {"kept, dragged right", PhotoAction::keep, 120, {PhotoAction::keep}, 0},
      {"kept, dragged left", PhotoAction::keep, -120, {}, 1},
      {"marked delete, dragged left", PhotoAction::delete_, -120, {PhotoAction::delete_}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cleared_.clear();
    keepBlocked_ = 0;
    app::SwipeCard& card = makeCard(c.decision);
    drag(Stroke().steady({c.dx, 0}, 100));
    // No animation time has passed since the release, unlike a decision, which waits for the
    // flight.
    EXPECT_EQ(cleared_, c.cleared) << "announced at once";
    EXPECT_EQ(keepBlocked_, c.keepBlocked);
    time_.advance(240);
    EXPECT_TRUE(card.offset().isNull()) << "springs back";
    time_.advance(500);
    EXPECT_TRUE(decided_.empty());
    delete card_;
  }
}

TEST_F(SwipeCardTest, KeysAndButtonsActAsADecidingRelease) {
  app::SwipeCard& card = makeCard(PhotoAction::keep);
  card.act(PhotoAction::delete_);
  EXPECT_EQ(keepBlocked_, 1);
  card.act(PhotoAction::keep);
  EXPECT_EQ(cleared_, std::vector<PhotoAction>{PhotoAction::keep});
  // Asking to clear does not change the card's own decision; the owner answers with setDecision().
  // Only then is the delete allowed, and it is announced after the flight like a swipe's.
  card.setDecision(std::nullopt);
  card.act(PhotoAction::delete_);
  time_.advance(464);
  EXPECT_EQ(decided_, std::vector<PhotoAction>{PhotoAction::delete_});
}

TEST_F(SwipeCardTest, WithMotionOffTheCardJumpsAndStillAnnouncesItsDecisionAfterItsHandling) {
  // The preference is a single instance shared by the process, so the last line switches motion on
  // again. The checks in between are EXPECTs, since a failing ASSERT would return before that.
  app::MotionPreference::instance().setOverride(false);
  app::SwipeCard& card = makeCard();
  drag(Stroke().steady({50, 0}, 100));
  EXPECT_TRUE(card.offset().isNull()) << "back at once";
  drag(Stroke().steady({120, 0}, 100));
  EXPECT_DOUBLE_EQ(card.offset().x(), 1.2 * kWindow.width()) << "off the window at once";
  EXPECT_TRUE(decided_.empty()) << "not from inside the release";
  // The decision arrives only while settling, so its listener does not run inside the card's own
  // mouse handling.
  SteppedAnimationDriver::settle();
  EXPECT_EQ(decided_, std::vector<PhotoAction>{PhotoAction::keep});
  app::MotionPreference::instance().setOverride(true);
}

TEST_F(SwipeCardTest, ASecondTouchPointTurnsTheDragIntoAZoomThatNeverDecides) {
  app::SwipeCard& card = makeCard();
  using S = QEventPoint::State;
  touch(QEvent::TouchBegin, {{S::Pressed, {300, 250}}}, 0);
  touch(QEvent::TouchUpdate, {{S::Updated, {360, 250}}}, 50);
  EXPECT_EQ(card.offset(), QPointF(60, 0)) << "one finger drags";
  touch(QEvent::TouchUpdate, {{S::Stationary, {360, 250}}, {S::Pressed, {400, 250}}}, 60);
  EXPECT_TRUE(card.offset().isNull()) << "the card jumps back to its place";
  // The fingers were at 360 and 400, 40 px apart, and are now 80 px apart, which gives zoom 2.
  // Their midpoint stays at 380, so this step is a zoom without a pan.
  touch(QEvent::TouchUpdate, {{S::Updated, {340, 250}}, {S::Updated, {420, 250}}}, 80);
  EXPECT_DOUBLE_EQ(card.zoom(), 2) << "the fingers spread twice as far";
  // A fast sweep across that would be a fling for one finger.
  touch(QEvent::TouchUpdate, {{S::Updated, {540, 250}}, {S::Updated, {620, 250}}}, 100);
  // Both fingers moved 200 px in 20 ms, far faster than the 800 px/s that flings a card. Their
  // distance stayed 80 px, so the zoom is still 2 at the end.
  touch(QEvent::TouchEnd, {{S::Released, {540, 250}}, {S::Released, {620, 250}}}, 100);
  time_.advance(600);
  EXPECT_TRUE(card.offset().isNull());
  EXPECT_DOUBLE_EQ(card.zoom(), 2);
  EXPECT_GT(card.pan().x(), 0) << "the sweep panned the photo";
  EXPECT_TRUE(noAnnouncement());
}

TEST_F(SwipeCardTest, DoubleClicksZoomInAboutTheClickAndOut) {
  app::SwipeCard& card = makeCard();
  const QPointF at(400, 300);
  const QPointF photoPoint = photoPointUnder(at);
  doubleClick(at, 0);
  EXPECT_DOUBLE_EQ(card.zoom(), 2.5);
  EXPECT_EQ(photoPointUnder(at), photoPoint) << "the photo point under the click stays";
  // isHidden() reads the hint's own state. isVisible() would be false in either case, because the
  // window is never shown.
  EXPECT_FALSE(card.findChild<QWidget*>(QStringLiteral("swipe.zoomHint"))->isHidden());
  // The second double click is at another point on purpose: from a zoomed photo it goes back to
  // rest wherever it lands.
  doubleClick(QPointF(150, 120), 1000);
  EXPECT_DOUBLE_EQ(card.zoom(), 1);
  EXPECT_TRUE(card.pan().isNull());
  EXPECT_TRUE(card.findChild<QWidget*>(QStringLiteral("swipe.zoomHint"))->isHidden());
  time_.advance(600);
  EXPECT_TRUE(card.offset().isNull());
  EXPECT_TRUE(noAnnouncement());
}

TEST_F(SwipeCardTest, CtrlOrMetaWithTheWheelZoomsAboutThePointerAndAPlainWheelIsLeftAlone) {
  app::SwipeCard& card = makeCard();
  const QPointF at(450, 200);
  EXPECT_FALSE(wheel(at, 120, Qt::NoModifier)) << "a plain wheel passes on";
  EXPECT_DOUBLE_EQ(card.zoom(), 1);
  const QPointF photoPoint = photoPointUnder(at);
  EXPECT_TRUE(wheel(at, 120, Qt::ControlModifier)) << "one notch up";
  // The zoom is multiplied by e^(angle / 1200), so wheel steps add up in the exponent: 120 gives
  // e^0.1, and 240 more gives e^0.3.
  EXPECT_NEAR(card.zoom(), std::exp(0.1), 1e-12);
  EXPECT_TRUE(wheel(at, 240, Qt::MetaModifier));
  EXPECT_NEAR(card.zoom(), std::exp(0.3), 1e-12);
  EXPECT_NEAR(photoPointUnder(at).x(), photoPoint.x(), 1e-9);
  EXPECT_NEAR(photoPointUnder(at).y(), photoPoint.y(), 1e-9);
  EXPECT_TRUE(wheel(at, -360 + 24, Qt::ControlModifier)) << "back down to e^0.02, below 1.05";
  // -336 takes 0.28 off the exponent, leaving e^0.02 or about 1.02. A zoom that small becomes
  // exactly 1 and drops its pan.
  EXPECT_DOUBLE_EQ(card.zoom(), 1);
  EXPECT_TRUE(card.pan().isNull());
  // Thirty notches would reach e^3, about 20, so this runs into the upper limit of 4.
  for (int notch = 0; notch < 30; ++notch) wheel(at, 120, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(card.zoom(), 4);
}

TEST_F(SwipeCardTest, ThePanLimitCutsOffTheZoomAboutAPointNearTheEdge) {
  // The card fills a 600 x 400 window: at 2.5 the pan is held within 400 x 1.5 / 2 = 300.
  window_->resize(600, 400);
  app::SwipeCard& card = makeCard();
  card.setGeometry(0, 0, 600, 400);
  const QPointF corner(590, 390);  // (290, 190) from the centre
  doubleClick(corner, 0);
  EXPECT_DOUBLE_EQ(card.zoom(), 2.5);
  // Keeping the point at (290, 190) in place asks for a pan of -1.5 times that, (-435, -285). Only
  // x passes the limit of 300, and each axis is cut off by itself.
  EXPECT_EQ(card.pan(), QPointF(-300, -285)) << "x cut off at the limit, y as the pointer asks";
}

TEST_F(SwipeCardTest, AZoomingGestureEndingAtOrBelow105ReturnsToRest) {
  // 1.05 itself still returns to rest and 1.06 stays. The zoom follows the fingers during the
  // gesture and is settled only by its end event.
  const std::vector<std::pair<qreal, qreal>> cases = {{0.05, 1}, {0.06, 1.06}};
  for (const auto& [pinched, settled] : cases) {
    SCOPED_TRACE(pinched);
    app::SwipeCard& card = makeCard();
    pinch(Qt::BeginNativeGesture, 0, 0);
    pinch(Qt::ZoomNativeGesture, pinched, 20);
    EXPECT_NEAR(card.zoom(), 1 + pinched, 1e-12);
    pinch(Qt::EndNativeGesture, 0, 40);
    EXPECT_NEAR(card.zoom(), settled, 1e-12);
    if (settled == 1) {
      EXPECT_TRUE(card.pan().isNull());
    }
    EXPECT_TRUE(noAnnouncement());
    delete card_;
  }
}

TEST_F(SwipeCardTest, OneFingerOnAZoomedPhotoPansItWithinTheLimit) {
  app::SwipeCard& card = makeCard();
  doubleClick(QRectF(card.cardRect()).center(), 0);
  ASSERT_DOUBLE_EQ(card.zoom(), 2.5);
  drag(Stroke().steady({200, 0}, 3000));
  EXPECT_EQ(card.pan(), QPointF(200, 0));
  EXPECT_TRUE(card.offset().isNull());
  // The second drag adds to the first: x would be 200 + 400 = 600 and y -600, and both stop at
  // 450. At 3000 px/s either stroke would fling a card at zoom 1.
  drag(Stroke().steady({400, -600}, 3000));
  EXPECT_EQ(card.pan(), QPointF(450, -450)) << "600 x 1.5 / 2 on each axis";
  time_.advance(600);
  EXPECT_TRUE(noAnnouncement());
}

// The card's painting: the photo on the card, green while dragged towards keep, red towards
// delete, and no tint the decision rules out.
TEST_F(SwipeCardTest, ThePhotoIsTintedByTheDragAsItsDecisionAllows) {
  const QString file = folder_.filePath(QStringLiteral("blue.png"));
  QImage blue(1200, 1000, QImage::Format_RGB32);
  blue.fill(QColor(0, 0, 255));
  ASSERT_TRUE(blue.save(file));
  struct Case {
    const char* name;
    std::optional<PhotoAction> decision;
    qreal dx;
    bool green;
    bool red;
  };
  const std::vector<Case> cases = {
      {"undecided, towards keep", std::nullopt, 55, true, false},
      {"undecided, towards delete", std::nullopt, -55, false, true},
      {"marked delete, towards delete", PhotoAction::delete_, -55, false, false},
      {"marked delete, towards keep", PhotoAction::delete_, 55, true, false},
      {"kept, towards keep", PhotoAction::keep, 55, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::SwipeCard& card = makeCard(c.decision, file);
    // Loading takes a while, so the card is painted again until the photo's blue appears. Sampling
    // earlier could measure the notice instead of the tint.
    waitUntil([&] { return card.grab().toImage().pixelColor(300, 250) == QColor(0, 0, 255); });
    const QPointF centre = QRectF(card.cardRect()).center();
    press(centre, 0);
    mouse(QEvent::MouseMove, centre + QPointF(c.dx, 0), 500, Qt::NoButton, Qt::LeftButton);
    // The sampled point moves with the card. The button is still down at 55 px, so the tint is
    // seen during the drag, before any release.
    const QColor shown = card.grab().toImage().pixelColor(int(centre.x() + c.dx), int(centre.y()));
    // The photo has no green or red of its own, so more than 20 of either comes from the tint, and
    // the comparison tells which tint it is.
    EXPECT_EQ(shown.green() > 20 && shown.green() > shown.red(), c.green) << shown.name().toStdString();
    EXPECT_EQ(shown.red() > 20 && shown.red() > shown.green(), c.red) << shown.name().toStdString();
    delete card_;
  }
}

// showsPhoto answers true only once the photo itself is on the card: never for a photo that
// cannot be read, and, once true, the card paints the photo.
TEST_F(SwipeCardTest, ShowsPhotoOnlyOnceThePhotoIsPainted) {
  app::SwipeCard& absent = makeCard(std::nullopt);
  absent.grab();
  // Once the loader is idle the failed load is over, so a false answer is final and not merely
  // early.
  waitUntil([&] { return loader_.isIdle(); });
  EXPECT_FALSE(absent.showsPhoto());
  delete card_;

  const QString file = folder_.filePath(QStringLiteral("blue.png"));
  QImage blue(1200, 1000, QImage::Format_RGB32);
  blue.fill(QColor(0, 0, 255));
  ASSERT_TRUE(blue.save(file));
  app::SwipeCard& card = makeCard(std::nullopt, file);
  card.grab();  // laid out at its size, as once shown
  EXPECT_FALSE(card.showsPhoto()) << "not before the photo is decoded";
  waitUntil([&] { return card.showsPhoto(); });
  // The wait may also end by running out of time, so its condition is checked once more.
  ASSERT_TRUE(card.showsPhoto());
  EXPECT_EQ(card.grab().toImage().pixelColor(300, 250), QColor(0, 0, 255));
}

// A card that replaces another draws into the former card's pixels (a new buffer's first touch
// stalls the UI thread), and shows its own photo there, not what the former one left.
TEST_F(SwipeCardTest, ACardDrawnInTheFormerCardsPixelsShowsOnlyItsOwnPhoto) {
  const auto photoFile = [&](const char* name, const QColor& colour) {
    const QString file = folder_.filePath(QString::fromLatin1(name));
    QImage picture(1200, 1000, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(file));
    return file;
  };
  const QString blue = photoFile("blue.png", QColor(0, 0, 255));
  const QString green = photoFile("green.png", QColor(0, 255, 0));
  const QPoint inside(300, 250);
  app::SwipeCard& former = makeCard(std::nullopt, blue);
  waitUntil([&] { return former.grab().toImage().pixelColor(inside) == QColor(0, 0, 255); });
  // card_ now points to the second card. The former one stays reachable through its reference and
  // is deleted by hand at the end.
  app::SwipeCard& next = makeCard(std::nullopt, green);
  next.takeOverPaintBuffer(former);
  former.hide();
  waitUntil([&] { return next.grab().toImage().pixelColor(inside) == QColor(0, 255, 0); });
  EXPECT_EQ(next.grab().toImage().pixelColor(inside), QColor(0, 255, 0));
  delete &former;
}

// The layer of a card at rest, drawn again into the same image: the pixels are reused when
// the size and ratio match and cleared first; a copy held elsewhere keeps what it showed.
TEST(SwipeCardLayer, IsDrawnOverInPlaceWithNothingLeftOfTheFormerPicture) {
  QImage red(400, 300, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QColor background(0, 0, 200);
  const app::CardZoom rest;
  QImage layer;
  app::renderCardLayer(layer, QSize(100, 80), 2, background, red, rest);
  ASSERT_EQ(layer.size(), QSize(204, 164)) << "the card and a border of one logical pixel, at ratio 2";
  // QImage shares its pixels between copies until one is written to, so at this point both have
  // the same address.
  QImage held = layer;  // a copy someone still paints

  app::renderCardLayer(layer, QSize(100, 80), 2, background, QImage(), rest);
  EXPECT_NE(layer.constBits(), held.constBits()) << "the held copy is not drawn over";
  EXPECT_EQ(held.pixelColor(102, 82), QColor(Qt::red));
  // While the copy lives, drawing has to move to new pixels. Dropping it leaves layer as the sole
  // holder, which the address checks below need.
  held = QImage();

  const uchar* pixels = layer.constBits();
  // This fills the pixels with another background and a photo, so that the next drawing has
  // something to leave behind if it did not clear first.
  app::renderCardLayer(layer, QSize(100, 80), 2, QColor(0, 200, 0), red, rest);
  EXPECT_EQ(layer.constBits(), pixels) << "same size and ratio: the same pixels";
  app::renderCardLayer(layer, QSize(100, 80), 2, background, QImage(), rest);
  EXPECT_EQ(layer.constBits(), pixels);
  QImage fresh;
  app::renderCardLayer(fresh, QSize(100, 80), 2, background, QImage(), rest);
  EXPECT_TRUE(layer == fresh) << "the same as drawn afresh: nothing of the former photo, even on the rounded edge";

  app::renderCardLayer(layer, QSize(50, 40), 2, background, red, rest);
  // A border of one logical pixel on each side gives (50 + 2) * 2 by (40 + 2) * 2. A layer of
  // another size is replaced, not drawn into a corner of the old one.
  EXPECT_EQ(layer.size(), QSize(104, 84));
  EXPECT_EQ(layer.devicePixelRatio(), 2);
}

}  // namespace
}  // namespace tovrin::testing
