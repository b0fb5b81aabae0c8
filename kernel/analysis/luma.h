// The grey rendering the quality measures work on.
#pragma once

#include "analysis/image.h"

namespace tovrin {

// 8-bit grey (Grey8) with Rec. 709 weights: (2126 R + 7152 G + 722 B) / 10000
// on the 8-bit RGB rendering (to_rgb8), cut toward zero. A grey image keeps
// its values (the weights sum to 1). Pure; safe from any thread.
Image to_luma8(const Image& image);

}  // namespace tovrin
