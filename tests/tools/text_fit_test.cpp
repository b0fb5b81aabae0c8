// Every screenshot state, laid out in every locale the catalogue serves at the sizes it is
// drawn at, shows its texts whole, wrapped or elided with an ellipsis: never cut at a box's
// edge (support/clipped_text.h says what counts as cut). German, the longest locale, and
// English are laid out at every size; the other locales at each state's smallest size, where
// their texts have the least room. Each locale is a test of its own, which ctest runs in a
// process of its own, as the renderer draws each state in a fresh run of its states.
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <exception>
#include <string>

#include "l10n/lookup.h"
#include "support/clipped_text.h"
#include "tools/screenshots/screenshot_stage.h"

namespace tovrin::tools {
namespace {

QList<QSize> sizesFor(const ScreenshotState& state, const QString& locale) {
  QList<QSize> sizes = screenshotSizes(state);
  if (locale == QLatin1String("de") || locale == QLatin1String("en")) return sizes;
  return {*std::min_element(sizes.begin(), sizes.end(),
                            [](QSize a, QSize b) { return a.width() * a.height() < b.width() * b.height(); })};
}

class TextFitTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TextFitTest, EveryStateShowsItsTextsWhole) {
  const QString locale = QString::fromStdString(GetParam());
  for (const ScreenshotState& state : screenshotStates()) {
    for (const QSize& size : sizesFor(state, locale)) {
      const std::string shot = state.name.toStdString() + " " + locale.toStdString() + " " +
                               std::to_string(size.width()) + "x" + std::to_string(size.height());
      QWidget window;
      try {
        stageScreenshot(state, {nullptr, QStringLiteral("light"), locale, size}, window);
      } catch (const std::exception& error) {
        ADD_FAILURE() << shot << ": the state failed: " << error.what();
        continue;
      }
      for (const auto& clipped : testing::findClippedText(&window)) {
        ADD_FAILURE() << shot << ": " << clipped.widget.toStdString() << " \"" << clipped.text.toStdString()
                      << "\": " << clipped.why.toStdString();
      }
    }
  }
}

std::vector<std::string> localeNames() {
  std::vector<std::string> names;
  for (const l10n::Locale& locale : supportedLocales()) names.push_back(l10n::localeName(locale));
  return names;
}

INSTANTIATE_TEST_SUITE_P(Locales, TextFitTest, ::testing::ValuesIn(localeNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tovrin::tools
