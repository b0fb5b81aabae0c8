/*
 * Lays out a title, a wrapped body text and a row of two buttons, and turns the button pressed
 * into the dialog's answer. Both buttons go through answerEntry with this widget as the entry, so
 * the widget holds no result of its own.
 */
#include "screens/scan_screen/cancel_scan_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"

#include "shell/dialogs.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

CancelScanDialog::CancelScanDialog(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("scan.cancelDialog"));
  // The texts are read once while the dialog is built; an open dialog keeps the language it was
  // opened in.
  const auto texts = currentLocalizations().catalogue();
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(16);
  auto* title = new TextLabel(catalogueText(texts->scanScreenCancelDialogTitle()), TextStyle::headlineSmall);
  auto* body = new TextLabel(catalogueText(texts->scanScreenCancelDialogBody()), TextStyle::bodyMedium,
                             ColorRole::onSurfaceVariant);
  body->setWordWrap(true);
  layout->addWidget(title);
  layout->addWidget(body);
  auto* actions = new QHBoxLayout;
  // The stretch takes the spare width, which pushes both buttons to the end of the row.
  actions->addStretch(1);
  auto* keep = new KitButton(ButtonKind::text, catalogueText(texts->scanScreenKeepScanningButton()));
  keep->setObjectName(QStringLiteral("scan.keepScanning"));
  auto* cancel = new KitButton(ButtonKind::filled, catalogueText(texts->scanScreenCancelScanButton()));
  cancel->setObjectName(QStringLiteral("scan.cancelConfirm"));
  connect(keep, &KitButton::clicked, this, [this] { answerEntry(this, false); });
  connect(cancel, &KitButton::clicked, this, [this] { answerEntry(this, true); });
  actions->addWidget(keep);
  actions->addWidget(cancel);
  layout->addLayout(actions);
}

}  // namespace tovrin::app
