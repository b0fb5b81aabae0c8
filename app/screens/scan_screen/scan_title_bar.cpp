#include "screens/scan_screen/scan_title_bar.h"

#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>

#include "packages/ui_kit/update_badge.h"
#include "services/current_localizations.h"
#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/text_label.h"
#include "utils/catalogue_text.h"

namespace tovrin::app {
namespace {

constexpr int kLogoSize = 24;

QLabel* logo() {
  auto* label = new QLabel;
  label->setObjectName(QStringLiteral("home.logo"));
  label->setFixedSize(kLogoSize, kLogoSize);
  const QString icon = QStringLiteral(":/assets/branding/app_icon.svg");
  if (QFile::exists(icon)) label->setPixmap(QIcon(icon).pixmap(kLogoSize, kLogoSize));
  return label;
}

}  // namespace

ScanTitleBar::ScanTitleBar(UpdateChecker& checker, std::function<void()> showUpdate, QWidget* trashButton,
                           QWidget* parent)
    : QWidget(parent), trashButton_(trashButton) {
  setObjectName(QStringLiteral("home.titleBar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 8, 8, 8);
  layout->setSpacing(0);
  layout->addWidget(logo());
  layout->addSpacing(9);
  layout->addWidget(new TextLabel(QStringLiteral("Tovrin™"), TextStyle::titleLarge));
  layout->addStretch(1);
  const auto texts = currentLocalizations().catalogue();
  layout->addWidget(new UpdateBadge(checker, std::move(showUpdate), catalogueText(texts->commonUpdateAvailable()), this));
  if (trashButton_) layout->addWidget(trashButton_);
  settings_ = new IconButton(QStringLiteral("settings"), catalogueText(texts->commonSettings()));
  settings_->setObjectName(QStringLiteral("nav.settings"));
  connect(settings_, &IconButton::clicked, this, &ScanTitleBar::settingsPressed);
  layout->addWidget(settings_);
  retranslate();
}

void ScanTitleBar::setBusy(bool busy) {
  if (trashButton_) trashButton_->setVisible(!busy);
}

void ScanTitleBar::retranslate() {
  settings_->setToolTip(catalogueText(currentLocalizations().catalogue()->commonSettings()));
}

}  // namespace tovrin::app
