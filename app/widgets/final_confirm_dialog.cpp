/*
 * Builds the last confirmation before a deletion and reports the user's choice. The checkbox
 * drives setUnderstood, which keeps understood_ and the Delete button's enabled state equal.
 * Either button ends the question through answerEntry, Cancel with false and Delete with true. The
 * texts are read once, during construction.
 */
#include "widgets/final_confirm_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "shell/dialogs.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/product_name.h"

namespace tovrin::app {

FinalConfirmDialog::FinalConfirmDialog(qint64 count, const QString& bytesLabel, const QString& driveNames,
                                       QWidget* parent)
    : QWidget(parent) {
  const auto texts = currentLocalizations().catalogue();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  auto* heading =
      new TextLabel(catalogueText(texts->offDriveDeleteStep2Title()), TextStyle::headlineSmall, ColorRole::onSurface);
  heading->setWordWrap(true);
  column->addWidget(heading);

  auto* body = new TextLabel(catalogueText(texts->offDriveDeleteStep2Body(count, bytesLabel.toStdString(),
                                                                          driveNames.toStdString(), kProductName)),
                             TextStyle::bodyMedium, ColorRole::onSurfaceVariant);
  body->setWordWrap(true);
  column->addWidget(body);
  understand_ = new QCheckBox(catalogueText(texts->offDriveDeleteStep2Checkbox(count)));
  understand_->setObjectName(QStringLiteral("offDrive.step2.understand"));
  column->addWidget(understand_);

  auto* cancel = new KitButton(ButtonKind::text, catalogueText(texts->commonCancel()));
  cancel->setObjectName(QStringLiteral("offDrive.step2.cancel"));
  delete_ = new KitButton(ButtonKind::filled, catalogueText(texts->offDriveDeleteStep2Button()));
  delete_->setObjectName(QStringLiteral("offDrive.step2.delete"));
  delete_->setTone(ButtonTone::error());
  // Matches the initial understood_ = false; toggled fires only on a change, so nothing else would
  // disable the button at the start.
  delete_->setEnabled(false);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addStretch();
  row->addWidget(cancel);
  row->addWidget(delete_);
  column->addSpacing(8);
  column->addLayout(row);
  // Cancel is the first stop of the focus chain: the overlay focuses it when it opens.
  setTabOrder(cancel, understand_);
  // Each call links one pair, so this one goes on from where the last ended: Cancel, checkbox,
  // Delete, although the checkbox stands above Cancel on screen.
  setTabOrder(understand_, delete_);

  connect(understand_, &QCheckBox::toggled, this, &FinalConfirmDialog::setUnderstood);
  connect(cancel, &QAbstractButton::clicked, this, [this] { answerEntry(this, false); });
  connect(delete_, &QAbstractButton::clicked, this, [this] {
    // Checks the flag itself and not just the button's enabled state, so true is answered only
    // while the box is ticked.
    if (understood_) answerEntry(this, true);
  });
}

// Runs on each toggle in both directions, so clearing the box disables Delete again.
void FinalConfirmDialog::setUnderstood(bool understood) {
  understood_ = understood;
  delete_->setEnabled(understood);
}

}  // namespace tovrin::app
