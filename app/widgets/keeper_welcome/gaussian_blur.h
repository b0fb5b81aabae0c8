// A Gaussian blur of an image in place (QPainter has none of its own): a normalised kernel of
// radius ceil(3 sigma), run along the rows and then along the columns. Pixels beyond the
// image's edges count as transparent, so a layer with a transparent margin blurs into it.
// Any thread; the image is the caller's.
#pragma once

#include <QImage>

namespace tovrin::app::keeper_scene {

// Blurs `image` (converted to premultiplied ARGB32 if it is not) with standard deviation
// `sigma` in pixels. A sigma of 0 or less, or an empty image, leaves it unchanged.
void gaussianBlur(QImage& image, double sigma);

}  // namespace tovrin::app::keeper_scene
