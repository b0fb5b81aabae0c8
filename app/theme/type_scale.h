// The Material 3 type scale in pixels: fifteen text styles by role and size ("the small
// title style" is TextStyle::titleSmall), each with its size, line height, weight and
// letter spacing, set in the application's typeface.
//
//   label->setFont(textFont(TextStyle::bodyMedium));
#pragma once

#include <QFont>

namespace tovrin::app {

enum class TextStyle {
  displayLarge,
  displayMedium,
  displaySmall,
  headlineLarge,
  headlineMedium,
  headlineSmall,
  titleLarge,
  titleMedium,
  titleSmall,
  bodyLarge,
  bodyMedium,
  bodySmall,
  labelLarge,
  labelMedium,
  labelSmall,
};

struct TextStyleMetrics {
  int pixelSize;
  int lineHeight;  // pixels from one baseline to the next
  QFont::Weight weight;
  qreal letterSpacing;  // pixels added between letters
};

TextStyleMetrics textStyleMetrics(TextStyle style);

// The application's typeface (app_fonts.h) in `style`.
QFont textFont(TextStyle style);

// The width `text` takes in `font`, rounded up to whole pixels, so that a widget sized by it
// never has to cut its own label short.
int textAdvance(const QFont& font, const QString& text);

}  // namespace tovrin::app
