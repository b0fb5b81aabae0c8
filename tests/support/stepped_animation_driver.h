// Drives every Qt animation of the test's thread (QPropertyAnimation, QVariantAnimation,
// QPauseAnimation) by hand: time moves only when the test says so, in frames of 16 ms, with
// the event loop run between frames so that queued work (layout, posted calls) happens too.
//
//   testing::SteppedAnimationDriver time;   // installed while it lives
//   ...start something...
//   time.advance(450);
#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>
#include <algorithm>

namespace tovrin::testing {

class SteppedAnimationDriver : public QAnimationDriver {
 public:
  static constexpr qint64 kFrameMs = 16;

  // A `parent` (such as a window) ends the stepping when it is destroyed.
  explicit SteppedAnimationDriver(QObject* parent = nullptr) : QAnimationDriver(parent) { install(); }
  ~SteppedAnimationDriver() override { uninstall(); }

  // Time since Qt last started the driver (it stops it while nothing runs).
  qint64 elapsed() const override { return elapsedMs_; }

  // Moves time on by `ms` (in frames of at most 16 ms), running posted events before each.
  void advance(qint64 ms) {
    QCoreApplication::processEvents();
    while (ms > 0) {
      const qint64 step = std::min(ms, kFrameMs);
      elapsedMs_ += step;
      ms -= step;
      if (isRunning()) QAnimationDriver::advance();
      QCoreApplication::processEvents();
    }
  }

  // Runs posted events without moving time ("the next frame").
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

 protected:
  void start() override {
    elapsedMs_ = 0;
    QAnimationDriver::start();
  }

 private:
  qint64 elapsedMs_ = 0;
};

}  // namespace tovrin::testing
