// Paints the welcome scene at one scene time: nine photo cards, the keeper picked among
// them, a bin the flawed ones fly into, and the whole scene shrinking into the application's
// logo square. The picture is a pure function of the time; nothing is kept between frames.
//
// Usable from any thread that owns the painter. Raster targets (widgets, images) get soft
// clip edges, group opacity and blur through offscreen layers; vector targets (SVG) get the
// same shapes with plain clip paths, which is exact for the still frames from 3350 ms on.
#pragma once

#include <QPainter>
#include <QRectF>

namespace tovrin::app {

class KeeperScenePainter {
 public:
  // The scene's end: from here on every frame is the logo.
  static constexpr double kEndMs = 3700;
  // From here on the scene is the finished logo square (27, 18.8422, 73, 64.8422) on the
  // 100 x 100 canvas, with corner radius 10.35.
  static constexpr double kLogoSettledMs = 3350;

  explicit KeeperScenePainter(double timeMs) : timeMs_(timeMs) {}

  double timeMs() const { return timeMs_; }

  // Paints the scene centred in `box`, as the largest square that fits. A box with a side
  // of 0 paints nothing. Leaves the painter's state as it found it.
  void paint(QPainter& painter, const QRectF& box) const;

  // True when a painter for another time replaces this one, so the view must be painted again.
  bool shouldRepaint(const KeeperScenePainter& previous) const { return previous.timeMs_ != timeMs_; }

 private:
  void paintScene(QPainter& painter) const;

  double timeMs_;
};

}  // namespace tovrin::app
