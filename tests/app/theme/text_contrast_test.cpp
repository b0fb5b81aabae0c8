// Text against what lies under it, in both themes: the body text roles on every surface a
// screen puts text on, the error text on the surfaces, the brand blue of links and text
// buttons, and the accents outside the roles (the suggested keeper's badge, the out-of-range
// warning) reach 4.5:1.
#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <cmath>
#include <functional>

#include "packages/ui_kit/button_colors.h"
#include "support/contrast_ratio.h"
#include "theme/accent_text_colors.h"
#include "theme/color_scheme.h"

namespace tovrin::app {
namespace {

using R = ColorRole;

using tovrin::testing::contrast;

constexpr double kBodyText = 4.5;

const ColorRole kSurfaces[] = {R::surface,          R::surfaceContainerLowest, R::surfaceContainerLow,
                               R::surfaceContainer, R::surfaceContainerHigh,   R::surfaceContainerHighest};

TEST(TextContrastTest, BodyTextRolesReadOnEverySurface) {
  for (const ColorScheme* scheme : {&ColorScheme::light(), &ColorScheme::dark()}) {
    for (const ColorRole text : {R::onSurface, R::onSurfaceVariant, R::error}) {
      for (const ColorRole surface : kSurfaces) {
        EXPECT_GE(contrast(scheme->color(text), scheme->color(surface)), kBodyText)
            << static_cast<int>(text) << " on " << static_cast<int>(surface) << " dark " << scheme->isDark();
      }
    }
  }
}

// Links, text and outlined buttons and text labels in the primary role all write the brand
// blue; the brand colour itself stays for fills.
TEST(TextContrastTest, BrandBlueTextReadsOnEverySurface) {
  for (const ColorScheme* scheme : {&ColorScheme::light(), &ColorScheme::dark()}) {
    SCOPED_TRACE(scheme->isDark() ? "dark" : "light");
    const struct {
      const char* where;
      QColor text;
    } texts[] = {
        {"link", scheme->palette().color(QPalette::Link)},
        {"text button", buttonColors(ButtonKind::text, ButtonTone::primary(), true, *scheme).content},
        {"outlined button", buttonColors(ButtonKind::outlined, ButtonTone::primary(), true, *scheme).content},
        {"primary text label", textColor(R::primary, *scheme)},
    };
    for (const auto& text : texts) {
      for (const ColorRole surface : kSurfaces) {
        EXPECT_GE(contrast(text.text, scheme->color(surface)), kBodyText)
            << text.where << " on " << static_cast<int>(surface);
      }
    }
    EXPECT_GE(contrast(scheme->color(R::onPrimary), scheme->color(R::primary)), kBodyText) << "a filled button";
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
