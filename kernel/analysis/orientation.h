// Applying the EXIF orientation code to decoded pixels.
#pragma once

#include <cstdint>

#include "analysis/image.h"

namespace tovrin::decode {

// The image turned (clockwise) and mirrored as EXIF orientation `orientation`
// says: 2 mirror left-right, 3 turn 180°, 4 mirror top-bottom, 5 turn 90° then
// mirror left-right, 6 turn 90°, 7 turn 270° then mirror left-right, 8 turn
// 270°; 1 and every other value leave it as it is. Turns by 90° and 270° swap
// width and height. Works for every pixel layout. Consumes the input.
Image apply_orientation(Image image, uint16_t orientation);

}  // namespace tovrin::decode
