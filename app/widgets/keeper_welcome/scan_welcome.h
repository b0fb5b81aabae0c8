// The welcome scene on the home screen: a square box of side S (72..150 px) standing 16 px
// above the anchor, playing the keeper scene in 4111 ms, then handing the finished logo over
// to the title bar: the wordmark fades, the icon flies into the title-bar logo, which pops.
// It plays by itself when the controller hands out autoplay, and again on the controller's
// replay (a click on the title-bar logo); a click on it skips to the end. With animations
// turned off (MotionPreference) it never plays, and turning them off stops a run.
//
// Lives over the home screen's body as a child of `parent`, placed by hand (no layout); it
// hides while it has nothing to show. A window too low for a 72 px scene stops the run.
// Every wait runs on Qt's animation timer, so tests step it with their own QAnimationDriver.
//
// Exposed as a button with the object name "scan.welcome" and the given label.
// UI thread only. The controller should outlive the scene (a scene whose controller is gone
// no longer tells anyone about the logo); the logo, anchor and body may go first (the scene
// then stops or lands at once).
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QSvgRenderer>
#include <QVariantAnimation>
#include <functional>
#include <optional>

namespace tovrin::app {

class LogoFlight;
class ScanHeaderLogo;
class ScanWelcomeAnchor;
class ScanWelcomeController;

class ScanWelcome : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Phase { playing, flying, gone };

  struct Setup {
    ScanWelcomeController* controller = nullptr;
    ScanHeaderLogo* logo = nullptr;       // the flight's target
    ScanWelcomeAnchor* anchor = nullptr;  // the scene stands above it
    QWidget* body = nullptr;              // the box room is measured from
    QString label;                        // accessible name
    int largest = 150;
    int smallest = 72;
  };

  static constexpr int kClockMs = 4111;
  static constexpr int kWordmarkWaitMs = 450;  // after the clock ends, until the wordmark fades
  static constexpr int kTakeOffWaitMs = 200;   // after that, until the logo takes off
  static constexpr int kWordmarkFadeMs = 250;
  static constexpr int kGapAboveAnchor = 16;
  static constexpr int kRoomAboveScene = 12;

  ScanWelcome(const Setup& setup, QWidget* parent);
  ~ScanWelcome() override;

  Phase phase() const { return phase_; }
  // The side of the scene box, none while it has nothing to show.
  std::optional<int> side() const { return side_; }
  // The scene time shown now (0..3700 ms).
  double sceneTimeMs() const;
  bool wordmarkHidden() const { return wordmarkHidden_; }
  // The running flight, or null.
  LogoFlight* flight() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void queueMeasure();
  void measure();
  void place();
  void watchGeometry();
  void skip();
  void finish();
  void fly(int generation);
  void land();
  void replay();
  void stop();
  void onMotionPreferenceChanged();
  void after(int ms, int generation, std::function<void()> step);
  void showLogoLater();
  void paintOverlays(QPainter& painter, double sceneMs);

  QPointer<ScanWelcomeController> controller_;
  QPointer<ScanHeaderLogo> logo_;
  QPointer<ScanWelcomeAnchor> anchor_;
  QPointer<QWidget> body_;
  int largest_;
  int smallest_;

  QVariantAnimation clock_;
  QVariantAnimation wordmarkFade_;
  Phase phase_ = Phase::gone;
  std::optional<int> side_;
  bool wordmarkHidden_ = false;
  bool measureQueued_ = false;
  QPointer<LogoFlight> flight_;
  int generation_ = 0;

  QSvgRenderer icon_;
  QSvgRenderer wordmarkWhite_;
  QSvgRenderer wordmarkInk_;
};

}  // namespace tovrin::app
