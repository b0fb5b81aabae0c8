/*
 * Lays out the home screen's title row and keeps its texts in step with the language. The
 * constructor builds the row once, the logo and name on the left and the controls on the right.
 * Afterwards setBusy and retranslate change the existing widgets in place, so pointers handed out
 * by logo() stay good for the bar's lifetime. A click on the settings button only leaves as a
 * signal; the bar opens nothing itself.
 */
#include "screens/scan_screen/scan_title_bar.h"

#include <QHBoxLayout>

#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/text_label.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/keeper_welcome/scan_header_logo.h"
#include "widgets/update_badge.h"

namespace tovrin::app {
namespace {

constexpr int kLeftInset = 16;
constexpr int kGapAfterLogo = 9;

}  // namespace

ScanTitleBar::ScanTitleBar(UpdateChecker& checker, std::function<void()> showUpdate, QWidget* trashButton,
                           ScanWelcomeController& welcome, QWidget* parent)
    : QWidget(parent), trashButton_(trashButton) {
  setObjectName(QStringLiteral("home.titleBar"));
  const auto texts = currentLocalizations().catalogue();
  auto* layout = new QHBoxLayout(this);
  // The logo's box is larger than the logo by its pop margin, so the logo itself stands at
  // the inset and the gap.
  layout->setContentsMargins(kLeftInset - ScanHeaderLogo::kPopMargin, 8, 8, 8);
  // No automatic spacing, so the gap after the logo is exactly the one added below.
  layout->setSpacing(0);
  logo_ = new ScanHeaderLogo(welcome, catalogueText(texts->scanScreenReplayWelcomeTooltip("Tovrin")));
  layout->addWidget(logo_);
  layout->addSpacing(kGapAfterLogo - ScanHeaderLogo::kPopMargin);
  layout->addWidget(new TextLabel(QStringLiteral("Tovrin™"), TextStyle::titleLarge));
  layout->addStretch(1);
  layout->addWidget(
      new UpdateBadge(checker, std::move(showUpdate), catalogueText(texts->commonUpdateAvailable()), this));
  // Adding the button to the layout makes the bar its parent, and so its owner.
  if (trashButton_) layout->addWidget(trashButton_);
  settings_ = new IconButton(QStringLiteral("settings"), catalogueText(texts->commonSettings()));
  settings_->setObjectName(QStringLiteral("nav.settings"));
  connect(settings_, &IconButton::clicked, this, &ScanTitleBar::settingsPressed);
  layout->addWidget(settings_);
  // Needs logo_ and settings_ to exist, so it comes last; it also gives the logo its first
  // accessible name.
  retranslate();
}

void ScanTitleBar::setBusy(bool busy) {
  // A hidden widget takes no room in the layout; the stretch absorbs the freed width and the
  // settings button keeps its place at the right edge.
  if (trashButton_) trashButton_->setVisible(!busy);
}

void ScanTitleBar::retranslate() {
  const auto texts = currentLocalizations().catalogue();
  settings_->setToolTip(catalogueText(texts->commonSettings()));
  const QString replay = catalogueText(texts->scanScreenReplayWelcomeTooltip("Tovrin"));
  logo_->setToolTip(replay);
  logo_->setAccessibleName(replay);
}

}  // namespace tovrin::app
