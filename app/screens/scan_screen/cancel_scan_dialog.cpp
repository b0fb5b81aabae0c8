#include "screens/scan_screen/cancel_scan_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/current_localizations.h"
#include "shell/dialogs.h"
#include "utils/catalogue_text.h"

namespace tovrin::app {

CancelScanDialog::CancelScanDialog(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("scan.cancelDialog"));
  const auto texts = currentLocalizations().catalogue();
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(catalogueText(texts->scanScreenCancelDialogTitle()));
  title->setProperty("textRole", QStringLiteral("headlineSmall"));
  auto* body = new QLabel(catalogueText(texts->scanScreenCancelDialogBody()));
  body->setWordWrap(true);
  layout->addWidget(title);
  layout->addWidget(body);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  auto* keep = new QPushButton(catalogueText(texts->scanScreenKeepScanningButton()));
  keep->setObjectName(QStringLiteral("scan.keepScanning"));
  keep->setProperty("buttonKind", QStringLiteral("text"));
  auto* cancel = new QPushButton(catalogueText(texts->scanScreenCancelScanButton()));
  cancel->setObjectName(QStringLiteral("scan.cancelConfirm"));
  cancel->setProperty("buttonKind", QStringLiteral("filled"));
  connect(keep, &QPushButton::clicked, this, [this] { answerEntry(this, false); });
  connect(cancel, &QPushButton::clicked, this, [this] { answerEntry(this, true); });
  actions->addWidget(keep);
  actions->addWidget(cancel);
  layout->addLayout(actions);
}

}  // namespace tovrin::app
