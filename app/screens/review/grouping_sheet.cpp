/*
 * Builds a column of the sensitivity tile, the progress strip and a Done button, and ties it to
 * the review state in both directions. Slider signals go straight to the state, and its revision
 * signal brings the new value, label and regrouping flag back through one refresh. The sheet keeps
 * no copy of the sensitivity, so closing it has nothing to save or hand back.
 */
#include "screens/review/grouping_sheet.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

#include "packages/ui_kit/kit_button.h"
#include "screens/review/review_state.h"
#include "shell/dialogs.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/sensitivity_tile.h"

namespace tovrin::app {

namespace {

SensitivityTileTexts similarGroupingTexts() {
  // The catalogue is read once, while the tile is built; a later refresh replaces the value and
  // its label but not these texts.
  const auto texts = currentLocalizations().catalogue();
  return {catalogueText(texts->settingsSimilarSensitivityTitle()), std::nullopt,
          catalogueText(texts->settingsConservativeLabel()), catalogueText(texts->commonBalanced()),
          catalogueText(texts->settingsAggressiveLabel())};
}

}  // namespace

GroupingSheet::GroupingSheet(ReviewState& state, QWidget* parent)
    : QWidget(parent),
      state_(&state),
      tile_(new SensitivityTile(similarGroupingTexts(), state.settings().duplicateSensitivity)),
      strip_(new QProgressBar) {
  auto* column = new QVBoxLayout(this);
  column->addWidget(tile_);
  connect(tile_, &SensitivityTile::valueMoved, this, [this](double value) {
    // The state is not owned here and may be destroyed while the sheet is still open. The QPointer
    // then reads as null and the move is dropped.
    if (state_) state_->moveDuplicateSensitivity(value);
  });
  connect(tile_, &SensitivityTile::valuePicked, this, [this](double value) {
    if (state_) state_->pickDuplicateSensitivity(value);
  });

  // The strip keeps its height while empty, so nothing below it jumps.
  auto* stripRoom = new QWidget;
  stripRoom->setFixedHeight(kStripHeight);
  auto* stripLayout = new QVBoxLayout(stripRoom);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  strip_->setObjectName(QStringLiteral("review.groupingProgress"));
  strip_->setRange(0, 0);  // indeterminate
  strip_->setTextVisible(false);
  strip_->setFixedHeight(kStripHeight);
  stripLayout->addWidget(strip_);
  column->addWidget(stripRoom);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const auto texts = currentLocalizations().catalogue();
  auto* done = new KitButton(ButtonKind::text, catalogueText(texts->commonDone()));
  done->setObjectName(QStringLiteral("review.groupingDone"));
  connect(done, &KitButton::clicked, this, [this] { answerEntry(this); });
  buttons->addWidget(done);
  column->addLayout(buttons);

  connect(&state, &ReviewState::revisionChanged, this, &GroupingSheet::refresh);
  // The signal reports later revisions only. Without this first call the tile would have no value
  // label, and the strip would show whether or not a regrouping runs.
  refresh();
}

void GroupingSheet::refresh() {
  if (!state_) return;
  tile_->setValue(state_->settings().duplicateSensitivity);
  tile_->setValueLabel(state_->similarTabValueLabel());
  strip_->setVisible(state_->regrouping());
}

QCoro::Task<> openGroupingSheet(QWidget* opener, ReviewState& state) {
  auto sheet = showSheet<bool>(opener, new GroupingSheet(state),
                               {.dismissible = true, .objectName = QStringLiteral("review.groupingSheet")});
  co_await sheet;
}

}  // namespace tovrin::app
