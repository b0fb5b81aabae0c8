// Screenshot states of the sensitivity tile as the grouping sheet shows it: on the balanced
// preset, on a custom value, and below the recommended range.
#include <QVBoxLayout>

#include "tools/screenshots/screenshot_registry.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/sensitivity_tile.h"

namespace tovrin::tools {
namespace {

// Reads the catalogue when the builder runs and not at registration, since the stage sets the
// shot's language just before it calls the builder.
void addTile(ScreenshotShot& shot, double value) {
  const auto texts = app::currentLocalizations().catalogue();
  app::SensitivityTileTexts tileTexts{
      app::catalogueText(texts->settingsSimilarSensitivityTitle()), std::nullopt,
      app::catalogueText(texts->settingsConservativeLabel()),       app::catalogueText(texts->commonBalanced()),
      app::catalogueText(texts->settingsAggressiveLabel()),
  };
  auto* column = new QVBoxLayout(shot.window);
  auto* tile = new app::SensitivityTile(std::move(tileTexts), value, QStringLiteral("review.grouping"));
  // The label joins two counts from the catalogue, 12 groups and 41 photos; both are fixed, so it
  // reads the same whatever `value` the tile stands at.
  tile->setValueLabel(app::catalogueText(texts->reviewScreenSimilarTabValueLabel(
      texts->scanSummaryScreenGroupsCount(12), texts->scanSummaryScreenPhotosCount(41))));
  column->addWidget(tile);
  // Takes the height left over, which keeps the tile at the top of the window.
  column->addStretch();
}

// Names no sizes, like the two below, so it is drawn at 1024 × 700 and 1600 × 1000.
const ScreenshotRegistration kBalanced(QStringLiteral("sensitivity_tile_balanced"),
                                       [](ScreenshotShot& shot) { addTile(shot, 0.5); });
const ScreenshotRegistration kCustom(QStringLiteral("sensitivity_tile_custom"),
                                     [](ScreenshotShot& shot) { addTile(shot, 0.65); });
const ScreenshotRegistration kOutOfRange(QStringLiteral("sensitivity_tile_out_of_range"),
                                         [](ScreenshotShot& shot) { addTile(shot, 0.1); });

}  // namespace
}  // namespace tovrin::tools
