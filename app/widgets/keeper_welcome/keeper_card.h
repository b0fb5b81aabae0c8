// The state of one photo card of the welcome scene at one scene time. Positions and sizes
// are in units of the 100 x 100 scene canvas, angles in degrees; a plain value.
#pragma once

#include <QColor>

namespace tovrin::app {

struct KeeperCard {
  int index = 0;  // 0..8, row by row; 4 is the centre card, the keeper
  double centerX = 0;
  double centerY = 0;
  double width = 22;
  double height = 27.5;
  double radius = 2.6;
  double rotation = 0;   // of the whole card about its centre
  double scale = 1;      // of the whole card
  double opacity = 1;    // 0..1
  double border = 1.2;   // width of the outline
  QRgb fill = 0;         // ARGB
  double sun = 1;        // size factor of the sun disc
  double spark = 0;      // size factor of the two sparkles
  double ring = 0;       // opacity of the white highlight ring
  double morph = 0;      // 0..1, blend of the mountain shapes
  double peakLift = 0;   // vertical offset of the big peak, fraction of the height
  double sunJitter = 0;  // horizontal offset of the sun, fraction of the width
  double tilt = 0;       // rotation of the picture inside the card
  double dim = 0;        // opacity of a black veil over the picture
  double shift = 0;      // vertical offset of the picture, fraction of the height
  double sunDx = 0;      // further offset of the sun, fraction of the width
  double sunDy = 0;      // further offset of the sun, fraction of the height
  double blur = 0;       // blur radius (sigma) of the picture's contents
};

}  // namespace tovrin::app
