// Text against what lies under it, in both themes: the body text roles on every surface a
// screen puts text on, the error text on the surfaces, and the accents outside the roles (the
// suggested keeper's badge, the out-of-range warning) reach 4.5:1.
#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <cmath>
#include <functional>

#include "support/contrast_ratio.h"
#include "theme/accent_text_colors.h"
#include "theme/color_scheme.h"

namespace tovrin::app {
namespace {

using R = ColorRole;

using tovrin::testing::contrast;

constexpr double kBodyText = 4.5;

TEST(TextContrastTest, BodyTextRolesReadOnEverySurface) {
  const ColorRole surfaces[] = {R::surface,          R::surfaceContainerLowest, R::surfaceContainerLow,
                                R::surfaceContainer, R::surfaceContainerHigh,   R::surfaceContainerHighest};
  for (const ColorScheme* scheme : {&ColorScheme::light(), &ColorScheme::dark()}) {
    for (const ColorRole text : {R::onSurface, R::onSurfaceVariant, R::error}) {
      for (const ColorRole surface : surfaces) {
        EXPECT_GE(contrast(scheme->color(text), scheme->color(surface)), kBodyText)
            << static_cast<int>(text) << " on " << static_cast<int>(surface) << " dark " << scheme->isDark();
      }
    }
  }
}

TEST(TextContrastTest, AccentsReadOnWhatTheySitOn) {
  for (const ColorScheme* scheme : {&ColorScheme::light(), &ColorScheme::dark()}) {
    SCOPED_TRACE(scheme->isDark() ? "dark" : "light");
    // The keeper badge is a white pill in both themes.
    EXPECT_GE(contrast(keeperBadgeText(), Qt::white), kBodyText);
    // The warning sits on the page or on a card of the page.
    for (const ColorRole under : {R::surface, R::surfaceContainerLowest, R::surfaceContainerLow}) {
      EXPECT_GE(contrast(warningText(scheme->brightness()), scheme->color(under)), kBodyText)
          << static_cast<int>(under);
    }
  }
}

}  // namespace
}  // namespace tovrin::app
