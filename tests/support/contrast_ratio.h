// The contrast ratio of two colours as the accessibility guidelines define it (relative
// luminance of sRGB channels), for tests that check text and controls stay readable.
#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

namespace tovrin::testing {

inline double relativeLuminance(const QColor& colour) {
  const auto channel = [](double value) {
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// From 1 (the same luminance) to 21 (black on white).
inline double contrast(const QColor& a, const QColor& b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace tovrin::testing
