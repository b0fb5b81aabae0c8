// How sharp a photo is, whether it is badly exposed, and whether it is flat.
#pragma once

#include <cstdint>

#include "analysis/image.h"

namespace tovrin {

struct QualityScore {
  float sharpness = 0.0f;         // population variance of the grey Laplacian
  float dark_fraction = 0.0f;     // share of grey values 0 to 9
  float bright_fraction = 0.0f;   // share of grey values 246 to 255
  float entropy = 0.0f;           // Shannon entropy in bits of the grey histogram
  bool is_blurry = false;         // sharpness < blur threshold (never for NaN)
  bool is_badly_exposed = false;  // dark or bright share above 0.6
  bool is_flat = false;           // entropy < 3.0

  bool operator==(const QualityScore&) const = default;
};

namespace quality {

// Size of the working image: unchanged when the longer side is at most 512,
// else both sides scaled by 512 / longer side in 32-bit floats, cut toward
// zero, at least 1.
struct Size {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const Size&) const = default;
};
Size working_size(uint32_t width, uint32_t height);

// Measures a decoded image (any layout and size, empty included) on its
// working-size Rec. 709 grey rendering. Pure; safe from any thread.
QualityScore score_quality_from_image(const Image& image, float blur_threshold);
// The same from the image already resized to its working size with the
// triangle filter (any layout). Pure; safe from any thread.
QualityScore score_quality_of_working(const Image& working, float blur_threshold);

}  // namespace quality
}  // namespace tovrin
