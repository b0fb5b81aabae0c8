/*
 * Holds the type scale as one table and makes fonts from it. textFont carries over size, weight
 * and letter spacing; a QFont has no line height, so code that lays out lines takes that from
 * textStyleMetrics.
 */
#include "theme/type_scale.h"

#include <QFontMetricsF>
#include <cmath>

#include "theme/app_fonts.h"

namespace tovrin::app {

TextStyleMetrics textStyleMetrics(TextStyle style) {
  // Has no default case, so that the compiler can warn when a new style lacks its row.
  switch (style) {
    case TextStyle::displayLarge:
      return {57, 64, QFont::Normal, -0.25};
    case TextStyle::displayMedium:
      return {45, 52, QFont::Normal, 0};
    case TextStyle::displaySmall:
      return {36, 44, QFont::Normal, 0};
    case TextStyle::headlineLarge:
      return {32, 40, QFont::Normal, 0};
    case TextStyle::headlineMedium:
      return {28, 36, QFont::Normal, 0};
    case TextStyle::headlineSmall:
      return {24, 32, QFont::Normal, 0};
    case TextStyle::titleLarge:
      return {22, 28, QFont::Normal, 0};
    case TextStyle::titleMedium:
      return {16, 24, QFont::Medium, 0.15};
    case TextStyle::titleSmall:
      return {14, 20, QFont::Medium, 0.1};
    case TextStyle::bodyLarge:
      return {16, 24, QFont::Normal, 0.5};
    case TextStyle::bodyMedium:
      return {14, 20, QFont::Normal, 0.25};
    case TextStyle::bodySmall:
      return {12, 16, QFont::Normal, 0.4};
    case TextStyle::labelLarge:
      return {14, 20, QFont::Medium, 0.1};
    case TextStyle::labelMedium:
      return {12, 16, QFont::Medium, 0.5};
    case TextStyle::labelSmall:
      return {11, 16, QFont::Medium, 0.5};
  }
  // Reached only by a value outside the enumeration, which gets the bodyMedium row.
  return {14, 20, QFont::Normal, 0.25};
}

QFont textFont(TextStyle style) {
  const TextStyleMetrics metrics = textStyleMetrics(style);
  QFont font = appFont(metrics.pixelSize, metrics.weight);
  // Absolute spacing is in pixels, as the table is; the percentage type would read 0.25 as a
  // quarter of one percent.
  font.setLetterSpacing(QFont::AbsoluteSpacing, metrics.letterSpacing);
  return font;
}

int textAdvance(const QFont& font, const QString& text) {
  // Measured in fractions first: an advance of 41.2 gives 42, where plain truncation would give 41
  // and cut the text.
  return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

}  // namespace tovrin::app
