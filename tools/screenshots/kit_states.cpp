// Screenshot state "widgets": the shared widgets of the kit side by side, with the
// application's icon and wordmark, in every theme, language and size.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "packages/ui_kit/card.h"
#include "packages/ui_kit/chip.h"
#include "packages/ui_kit/dot_badge.h"
#include "packages/ui_kit/drop_down.h"
#include "packages/ui_kit/elevated_bar.h"
#include "packages/ui_kit/expandable_tile.h"
#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/progress_bar.h"
#include "packages/ui_kit/segmented_control.h"
#include "packages/ui_kit/spinner.h"
#include "packages/ui_kit/text_label.h"
#include "packages/ui_kit/toggle_row.h"
#include "theme/brand_assets.h"
#include "theme/theme.h"
#include "tools/screenshots/screenshot_registry.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::tools {
namespace {

using namespace app;

// The pixel ratio comes from the parent, which therefore must not be null, so the image is
// rendered for the screen's density. The label does not scale its pixmap, so the size asked for
// here decides how large the image appears.
QLabel* brandImage(BrandAsset asset, QSize size, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(renderBrandAsset(asset, size, parent->devicePixelRatioF()));
  return label;
}

QWidget* brandRow(QWidget* window) {
  auto* row = new QWidget(window);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(brandImage(BrandAsset::appIcon, QSize(64, 64), row));
  // The theme is read once, while the row is built. A row kept across a theme change would still
  // show the old wordmark, so each theme needs the page built anew.
  const BrandAsset wordmark = Theme::instance().isDark() ? BrandAsset::wordmarkWhite : BrandAsset::wordmarkInk;
  layout->addWidget(brandImage(wordmark, QSize(180, 48), row));
  layout->addStretch();
  return row;
}

// Lines up the button kinds with and without icons, then the error tone and the disabled state.
// The labels are borrowed from other screens' catalogue entries, so they follow the current
// language without strings of their own; no click is connected to anything.
QWidget* buttonRow(const AppLocalizations& texts, QWidget* window) {
  auto* row = new QWidget(window);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* review = new KitButton(ButtonKind::filled, catalogueText(texts.scanSummaryScreenReviewPhotosButton()), row);
  review->setIconName(QStringLiteral("grid_view"));
  layout->addWidget(review);
  layout->addWidget(new KitButton(ButtonKind::tonal, catalogueText(texts.photoCardKeep()), row));
  auto* restore = new KitButton(ButtonKind::outlined, catalogueText(texts.trashScreenRestoreButton()), row);
  restore->setIconName(QStringLiteral("restore"));
  layout->addWidget(restore);
  layout->addWidget(new KitButton(ButtonKind::text, catalogueText(texts.commonCancel()), row));
  auto* remove = new KitButton(ButtonKind::filled, catalogueText(texts.swipeReviewDeleteButton()), row);
  remove->setTone(ButtonTone::error());
  layout->addWidget(remove);
  auto* disabled = new KitButton(ButtonKind::filled, catalogueText(texts.commonOk()), row);
  disabled->setEnabled(false);
  layout->addWidget(disabled);
  // Takes up the spare width, so the buttons keep their natural widths at the leading edge instead
  // of spreading across the row.
  layout->addStretch();
  return row;
}

QWidget* iconRow(const AppLocalizations& texts, QWidget* window) {
  auto* row = new QWidget(window);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  const QString clear = catalogueText(texts.reviewScreenClearSelectionTooltip());
  const IconButton::Style styles[] = {IconButton::Style::standard, IconButton::Style::filled, IconButton::Style::tonal,
                                      IconButton::Style::outlined};
  // Icon and tooltip stay the same through the loop, so the style is the only difference between
  // these four buttons.
  for (const IconButton::Style style : styles) {
    auto* button = new IconButton(QStringLiteral("close"), clear, row);
    button->setStyle(style);
    layout->addWidget(button);
  }
  auto* trash = new IconButton(QStringLiteral("delete_outline"), catalogueText(texts.commonTrash()), row);
  // The badge is given the button it marks and is not added to the layout, so it takes no place of
  // its own in the row.
  new DotBadge(trash);
  layout->addWidget(trash);
  auto* plain = new Chip(catalogueText(texts.commonExactDuplicates()), row);
  // The role is resolved to a plain colour here, unlike the cards, which are handed the role
  // itself. The theme must therefore be set before this row is built.
  plain->setDotColor(Theme::instance().color(ColorRole::primary));
  layout->addWidget(plain);
  auto* similar = new Chip(catalogueText(texts.commonSimilarPhotos()), row);
  similar->setDotColor(Theme::instance().color(ColorRole::secondary));
  layout->addWidget(similar);
  auto* filter = new Chip(catalogueText(texts.reviewScreenAcceptAllLabel()), row);
  filter->setSelectable(true);
  filter->setChecked(true);
  layout->addWidget(filter);
  layout->addWidget(new Spinner(row, 32));
  layout->addStretch();
  return row;
}

QWidget* settingsCard(const AppLocalizations& texts, QWidget* window) {
  auto* card = new Card(ColorRole::surfaceContainerLow, window);
  card->setRadius(16);
  auto* layout = new QVBoxLayout(card);
  layout->addWidget(new TextLabel(catalogueText(texts.settingsSectionAppearance()), TextStyle::titleMedium,
                                  ColorRole::onSurface, card));
  auto* appearance = new SegmentedControl(
      {catalogueText(texts.settingsAppearanceLight()), catalogueText(texts.settingsAppearanceDark()),
       catalogueText(texts.settingsAppearanceSystem())},
      card);
  appearance->setAccessibleName(catalogueText(texts.settingsSectionAppearance()));
  // The index follows the order of the labels above: 0 is light, 1 is dark. Reordering or
  // inserting segments means changing these numbers as well. The system segment is never
  // preselected, because only the theme now in effect is asked for.
  appearance->setCurrentIndex(Theme::instance().isDark() ? 1 : 0);
  layout->addWidget(appearance);
  auto* language = new DropDown(card);
  language->addItem(catalogueText(texts.settingsLanguageSystem()));
  language->addItem(catalogueText(texts.settingsLanguageGerman()));
  // The alignment keeps the drop-down at its own width; without it the layout would stretch it
  // across the card.
  layout->addWidget(language, 0, Qt::AlignLeft);
  auto* subfolders =
      new ToggleRow(ToggleRow::Control::switchControl, catalogueText(texts.settingsIncludeSubfoldersTitle()),
                    catalogueText(texts.settingsIncludeSubfoldersSubtitle()), card);
  // This row is switched on and the checkbox row below is left as constructed, so the card shows
  // two kinds of control.
  subfolders->setChecked(true);
  layout->addWidget(subfolders);
  layout->addWidget(new ToggleRow(ToggleRow::Control::checkbox,
                                  catalogueText(texts.settingsCompareAcrossFoldersTitle()),
                                  catalogueText(texts.settingsCompareAcrossFoldersSubtitle()), card));
  return card;
}

QWidget* scopeCard(const AppLocalizations& texts, QWidget* window) {
  auto* card = new Card(ColorRole::surface, window);
  card->setBorderRole(ColorRole::outlineVariant);
  auto* layout = new QVBoxLayout(card);
  // Created without a parent because the tile that receives it does not exist yet: the contents
  // are built first, then passed to the tile's constructor.
  auto* body = new QWidget;
  auto* bodyLayout = new QVBoxLayout(body);
  auto* bar = new ProgressBar(body);
  // A fixed value instead of a running task, so the bar looks the same in each picture.
  bar->setValue(0.62);
  bodyLayout->addWidget(bar);
  bodyLayout->addWidget(
      new TextLabel(catalogueText(texts.scanDatesChange()), TextStyle::bodySmall, ColorRole::onSurfaceVariant, body));
  auto* tile = new ExpandableTile(catalogueText(texts.scanDatesLabel()), body, card);
  tile->setSubtitle(catalogueText(texts.settingsAutoEmptyTrashLabel()));
  // Nobody clicks the tile in this state, so it is opened here to bring the progress bar and the
  // text into the picture.
  tile->setExpanded(true);
  layout->addWidget(tile);
  return card;
}

QWidget* bottomBar(const AppLocalizations& texts, QWidget* window) {
  auto* bar = new ElevatedBar(window);
  auto* layout = new QHBoxLayout(bar);
  // The top margin adds the shadow's height to the 8 px used at the bottom, so the button has
  // equal space above and below within the part of the bar under the shadow.
  layout->setContentsMargins(16, ElevatedBar::shadowHeight() + 8, 16, 8);
  layout->addStretch();
  auto* review = new KitButton(ButtonKind::filled, catalogueText(texts.scanSummaryScreenReviewPhotosButton()), bar);
  // A lower limit only: a longer translation can still widen the button, and the stretches on both
  // sides keep it centred.
  review->setMinimumWidth(320);
  layout->addWidget(review);
  layout->addStretch();
  return bar;
}

const ScreenshotRegistration kWidgets(QStringLiteral("widgets"), [](ScreenshotShot& shot) {
  // Fetched when the state is built, so the texts match the language set at that time. The helpers
  // borrow the catalogue by reference and pass only finished strings on to the widgets.
  const auto texts = currentLocalizations().catalogue();
  auto* column = new QVBoxLayout(shot.window);
  column->setContentsMargins(0, 0, 0, 0);
  auto* page = new QWidget(shot.window);
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(24, 24, 24, 24);
  grid->setSpacing(16);
  grid->addWidget(brandRow(page), 0, 0, 1, 2);
  grid->addWidget(buttonRow(*texts, page), 1, 0, 1, 2);
  grid->addWidget(iconRow(*texts, page), 2, 0, 1, 2);
  // The two cards share row 3, whose height follows the taller one. Aligning both to the top keeps
  // the shorter card from being stretched to match.
  grid->addWidget(settingsCard(*texts, page), 3, 0, Qt::AlignTop);
  grid->addWidget(scopeCard(*texts, page), 3, 1, Qt::AlignTop);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  // Row 4 holds nothing and takes the spare height, which keeps the rows above packed together in
  // a tall window. Widgets added in a new row 4 would need this stretch moved below them.
  grid->setRowStretch(4, 1);
  column->addWidget(page, 1);
  // Added to the outer column, not to the grid, so the bar spans the window without the page's 24
  // px margins. The page has the only stretch factor, which pushes the bar to the bottom edge.
  column->addWidget(bottomBar(*texts, shot.window));
});

}  // namespace
}  // namespace tovrin::tools
