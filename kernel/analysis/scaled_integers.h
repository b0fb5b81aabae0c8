// Rounding a row's values to whole multiples of a scale of the row's own, as
// the pair search's integer estimates keep them (byte_estimates.h,
// short_estimates.h), and the lengths that bound what the rounding moved.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

namespace tovrin::cluster {

// Scales below this would leave the float product of two of them, times an
// integer sum, short of the normal range; such rows keep no integers (their
// whole projection counts as moved).
inline constexpr double INTEGER_SCALE_MIN = 0x1p-60;

// `v` (>= 0) widened by the double rounding of a length (a few 2^-53
// relative, covered by 2^-40), as the nearest float at or above it.
inline float length_rounded_up(double v) {
  v *= 1.0 + 0x1p-40;
  float f = float(v);
  if (double(f) < v) f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}

// The smallest float s with |v| / s <= `largest` for every value, or nothing
// when that would fall below INTEGER_SCALE_MIN.
inline std::optional<float> integer_scale(std::span<const float> values, double largest) {
  double widest = 0.0;
  for (float v : values) widest = std::max(widest, double(std::abs(v)));
  const double exact = widest / largest;
  if (!(exact >= INTEGER_SCALE_MIN)) return std::nullopt;
  float scale = float(exact);
  if (double(scale) < exact) scale = std::nextafter(scale, std::numeric_limits<float>::infinity());
  return scale;
}

}  // namespace tovrin::cluster
