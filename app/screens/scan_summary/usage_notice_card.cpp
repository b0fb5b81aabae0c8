#include "screens/scan_summary/usage_notice_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "packages/ui_kit/card.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "services/current_localizations.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"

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

  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  auto* icon = new QLabel;
  icon->setPixmap(iconPixmap(u"info_outline", 20, Theme::instance().color(ColorRole::primary), devicePixelRatioF()));
  top->addWidget(icon, 0, Qt::AlignTop);
  auto* words = new QVBoxLayout;
  words->setSpacing(4);
  words->addWidget(new TextLabel(catalogueText(texts->usageNoticeTitle()), TextStyle::titleSmall));
  auto* body = new TextLabel(catalogueText(texts->usageNoticeBody("Tovrin")), TextStyle::bodyMedium,
                             ColorRole::onSurfaceVariant);
  body->setWordWrap(true);
  words->addWidget(body);
  top->addLayout(words, 1);
  column->addLayout(top);

  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  auto* turnOff = new KitButton(ButtonKind::text, catalogueText(texts->usageNoticeTurnOff()));
  turnOff->setObjectName(QStringLiteral("summary.usageNoticeTurnOff"));
  auto* ok = new KitButton(ButtonKind::text, catalogueText(texts->commonOk()));
  ok->setObjectName(QStringLiteral("summary.usageNoticeOk"));
  connect(turnOff, &KitButton::clicked, this, [this] { emit answered(false); });
  connect(ok, &KitButton::clicked, this, [this] { emit answered(true); });
  actions->addWidget(turnOff);
  actions->addWidget(ok);
  column->addLayout(actions);
}

}  // namespace tovrin::app
