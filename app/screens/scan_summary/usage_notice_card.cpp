/*
 * Lays out a bordered card with a notice and two text buttons, and turns a click on either into
 * one signal with a bool. The texts are read from the catalogue once, in the constructor, so a
 * card already built keeps its language. It holds no state of its own and does not record that it
 * was answered.
 */
#include "screens/scan_summary/usage_notice_card.h"

#include <QVBoxLayout>

#include "packages/ui_kit/card.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/notice_row.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

UsageNoticeCard::UsageNoticeCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("summary.usageNotice"));
  const auto texts = currentLocalizations().catalogue();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new Card(ColorRole::surfaceContainerLow);
  card->setBorderRole(ColorRole::outlineVariant);
  outer->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 8, 8);
  column->setSpacing(8);

  column->addLayout(makeNoticeRow(u"info_outline", catalogueText(texts->usageNoticeTitle()),
                                  catalogueText(texts->usageNoticeBody("Tovrin")), {20, 12, 4})
                        .layout);

  auto* turnOff = new KitButton(ButtonKind::text, catalogueText(texts->usageNoticeTurnOff()));
  turnOff->setObjectName(QStringLiteral("summary.usageNoticeTurnOff"));
  auto* ok = new KitButton(ButtonKind::text, catalogueText(texts->commonOk()));
  ok->setObjectName(QStringLiteral("summary.usageNoticeOk"));
  // Both buttons share one signal, so the owner needs a single handler. The card stays up and can
  // emit again until its owner hides it.
  connect(turnOff, &KitButton::clicked, this, [this] { emit answered(false); });
  connect(ok, &KitButton::clicked, this, [this] { emit answered(true); });
  column->addLayout(makeTrailingButtonRow({turnOff, ok}));
}

}  // namespace tovrin::app
