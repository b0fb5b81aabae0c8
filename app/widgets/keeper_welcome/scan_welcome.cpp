#include "widgets/keeper_welcome/scan_welcome.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "theme/brand_assets.h"
#include "theme/motion_preference.h"
#include "widgets/keeper_welcome/keeper_scene_painter.h"
#include "widgets/keeper_welcome/logo_flight.h"
#include "widgets/keeper_welcome/paint_layer.h"
#include "widgets/keeper_welcome/scan_header_logo.h"
#include "widgets/keeper_welcome/scan_welcome_anchor.h"
#include "widgets/keeper_welcome/scan_welcome_controller.h"
#include "widgets/keeper_welcome/scene_easing.h"

namespace tovrin::app {
namespace {

using keeper_scene::eOut;
using keeper_scene::progress;

// Where the painted logo square lies in a scene box of side `s`.
QRectF logoSquare(double s) { return {0.27 * s, 0.188422 * s, 0.46 * s, 0.46 * s}; }

// The top-left of `widget` in its window's coordinates.
QPoint inWindow(const QWidget* widget, QPoint point = {}) { return widget->mapTo(widget->window(), point); }

bool laidOut(const QWidget* widget) { return widget != nullptr && widget->isVisible(); }

bool animationsEnabled() { return MotionPreference::instance().animationsEnabled(); }

}  // namespace

ScanWelcome::ScanWelcome(const Setup& setup, QWidget* parent)
    : QAbstractButton(parent),
      controller_(setup.controller),
      logo_(setup.logo),
      anchor_(setup.anchor),
      body_(setup.body),
      largest_(setup.largest),
      smallest_(setup.smallest),
      icon_(brandAssetResource(BrandAsset::appIcon)),
      wordmarkWhite_(brandAssetResource(BrandAsset::wordmarkWhite)),
      wordmarkInk_(brandAssetResource(BrandAsset::wordmarkInk)) {
  setObjectName(QStringLiteral("scan.welcome"));
  setAccessibleName(setup.label);
  setCursor(Qt::PointingHandCursor);
  hide();

  clock_.setStartValue(0.0);
  clock_.setEndValue(1.0);
  clock_.setDuration(kClockMs);
  connect(&clock_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  connect(&clock_, &QVariantAnimation::finished, this, [this] {
    if (phase_ == Phase::playing) finish();
  });
  wordmarkFade_.setStartValue(1.0);
  wordmarkFade_.setEndValue(0.0);
  wordmarkFade_.setDuration(kWordmarkFadeMs);
  connect(&wordmarkFade_, &QVariantAnimation::valueChanged, this, [this] { update(); });

  connect(this, &QAbstractButton::clicked, this, &ScanWelcome::skip);
  connect(&MotionPreference::instance(), &MotionPreference::changed, this, &ScanWelcome::onMotionPreferenceChanged);
  watchGeometry();

  controller_->setReplayHandler(this, [this] { replay(); });
  if (controller_->takeAutoplay()) {
    phase_ = Phase::playing;
    queueMeasure();
  }
}

ScanWelcome::~ScanWelcome() {
  ++generation_;
  delete flight_.data();
  if (controller_) controller_->clearReplayHandler(this);
  if (phase_ != Phase::gone) showLogoLater();
}

LogoFlight* ScanWelcome::flight() const { return flight_; }

double ScanWelcome::sceneTimeMs() const { return double(clock_.currentTime()) / kClockMs * KeeperScenePainter::kEndMs; }

// Moves and resizes of the anchor and everything above it (scrolling moves the column it sits
// in) move the scene along; a resize of the window or the body measures again.
void ScanWelcome::watchGeometry() {
  for (QWidget* widget = anchor_; widget != nullptr; widget = widget->parentWidget()) {
    widget->installEventFilter(this);
  }
  if (body_) body_->installEventFilter(this);
}

bool ScanWelcome::eventFilter(QObject* watched, QEvent* event) {
  // An anchor laid into a new column (the home screen rebuilds its view) has new ancestors.
  if (event->type() == QEvent::ParentChange && watched == anchor_) watchGeometry();
  if (event->type() == QEvent::Move || event->type() == QEvent::Show) place();
  if (event->type() == QEvent::Resize) {
    place();
    if (phase_ == Phase::playing) queueMeasure();
  }
  return QAbstractButton::eventFilter(watched, event);
}

void ScanWelcome::queueMeasure() {
  if (measureQueued_) return;
  measureQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        measureQueued_ = false;
        measure();
      },
      Qt::QueuedConnection);
}

// Room is what lies between the body's top and the anchor, less the gaps above and below the
// scene; too little room stops the run.
void ScanWelcome::measure() {
  if (phase_ != Phase::playing) return;
  if (!laidOut(anchor_) || !laidOut(body_) || anchor_->window() != body_->window()) {
    stop();
    return;
  }
  const int room = inWindow(anchor_).y() - inWindow(body_).y() - kGapAboveAnchor - kRoomAboveScene;
  if (room < smallest_) {
    stop();
    return;
  }
  side_ = std::min(room, largest_);
  place();
  if (clock_.state() != QAbstractAnimation::Running && clock_.currentTime() == 0) clock_.start();
}

// Stands the box with its bottom centre 16 px above the anchor's top centre.
void ScanWelcome::place() {
  if (phase_ == Phase::gone || !side_ || !laidOut(anchor_) || parentWidget() == nullptr) {
    hide();
    return;
  }
  const QPoint anchorTop = inWindow(anchor_, {anchor_->width() / 2, 0}) - inWindow(parentWidget());
  const int s = *side_;
  setGeometry(anchorTop.x() - s / 2, anchorTop.y() - kGapAboveAnchor - s, s, s);
  show();
  raise();
}

void ScanWelcome::skip() {
  if (phase_ == Phase::playing && clock_.state() == QAbstractAnimation::Running) clock_.setCurrentTime(kClockMs);
}

// The scene has ended: the wordmark fades after a moment, then the logo takes off.
void ScanWelcome::finish() {
  const int generation = generation_;
  after(kWordmarkWaitMs, generation, [this, generation] {
    wordmarkHidden_ = true;
    wordmarkFade_.start();
    after(kTakeOffWaitMs, generation, [this, generation] { fly(generation); });
  });
}

// Runs `step` after `ms` on the animation timer, unless a stop, replay or the scene's end
// came in between. The wait is an animation of nothing rather than a QPauseAnimation: while
// only pauses run, Qt times them with a timer of its own instead of the animation driver,
// which would take them out of the driver's (and a test's) time.
void ScanWelcome::after(int ms, int generation, std::function<void()> step) {
  auto* wait = new QVariantAnimation(this);
  wait->setStartValue(0.0);
  wait->setEndValue(1.0);
  wait->setDuration(ms);
  connect(wait, &QAbstractAnimation::finished, this, [this, generation, step = std::move(step)] {
    if (generation == generation_) step();
  });
  wait->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScanWelcome::fly(int generation) {
  QWidget* window = logo_ ? logo_->window() : nullptr;
  if (!side_ || !isVisible() || !laidOut(logo_) || window == nullptr || window != this->window()) {
    land();
    return;
  }
  const QRectF from = logoSquare(*side_).translated(inWindow(this));
  const QRectF to = QRectF(logo_->logoRect()).translated(inWindow(logo_));
  flight_ = new LogoFlight(window, from, to);
  connect(flight_, &LogoFlight::arrived, this, [this, generation] {
    if (generation == generation_) land();
  });
  phase_ = Phase::flying;
  update();
}

void ScanWelcome::land() {
  delete flight_.data();
  if (controller_) controller_->landed();
  phase_ = Phase::gone;
  side_.reset();
  hide();
}

void ScanWelcome::replay() {
  if (phase_ != Phase::gone || !animationsEnabled()) return;
  ++generation_;
  if (controller_) controller_->setLogoHidden(true);
  phase_ = Phase::playing;
  wordmarkHidden_ = false;
  wordmarkFade_.stop();
  side_.reset();
  clock_.stop();
  clock_.setCurrentTime(0);
  queueMeasure();
}

void ScanWelcome::stop() {
  ++generation_;
  clock_.stop();
  phase_ = Phase::gone;
  side_.reset();
  hide();
  showLogoLater();
}

void ScanWelcome::onMotionPreferenceChanged() {
  if (phase_ != Phase::playing) return;
  if (!animationsEnabled()) {
    stop();
  } else {
    queueMeasure();
  }
}

// After the next frame: the scene's own frame goes first, so that the logo never shows twice.
void ScanWelcome::showLogoLater() {
  if (!controller_) return;
  ScanWelcomeController* controller = controller_;
  QMetaObject::invokeMethod(
      controller, [controller] { controller->setLogoHidden(false); }, Qt::QueuedConnection);
}

void ScanWelcome::paintEvent(QPaintEvent*) {
  if (phase_ != Phase::playing || !side_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = rect();
  QPainterPath corners;
  corners.addRoundedRect(box, 0.2 * box.width(), 0.2 * box.width());
  const double sceneMs = sceneTimeMs();
  keeper_scene::paintInLayer(painter, box, {.clip = corners}, [&](QPainter& clipped) {
    KeeperScenePainter(sceneMs).paint(clipped, box);
    paintOverlays(clipped, sceneMs);
  });
}

// The app icon over the finished logo square (so the flight starts from the same picture),
// and the wordmark rising into place under it.
void ScanWelcome::paintOverlays(QPainter& painter, double sceneMs) {
  const double s = width();
  if (sceneMs >= KeeperScenePainter::kLogoSettledMs) icon_.render(&painter, logoSquare(s));
  const double shown = eOut(progress(sceneMs, 3150, 500));
  const double opacity = shown * (wordmarkHidden_ ? wordmarkFade_.currentValue().toDouble() : 1.0);
  if (opacity <= 0) return;
  const bool dark = palette().color(QPalette::Window).lightness() < 128;
  painter.save();
  painter.setOpacity(opacity);
  (dark ? wordmarkWhite_ : wordmarkInk_)
      .render(&painter, QRectF(0.339 * s, (0.671422 + 0.03 * (1 - shown)) * s, 0.322 * s, 0.140156 * s));
  painter.restore();
}

}  // namespace tovrin::app
