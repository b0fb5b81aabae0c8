/*
 * Builds the tip's card from copied texts and forwards the button's click as gotItClicked(). It
 * neither closes itself nor records anything; that is left to whoever listens to the signal. The
 * texts are read once, at construction.
 */
#include "widgets/coach_mark/coach_mark_callout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "packages/ui_kit/card.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

constexpr int kPadding = 16;
constexpr int kRadius = 12;
constexpr int kElevation = 3;

}  // namespace

CoachMarkCallout::CoachMarkCallout(const CoachMarkCopy& copy, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("coachMark.callout"));
  auto* card = new Card(ColorRole::inverseSurface, this);
  card->setRadius(kRadius);
  card->setElevation(kElevation);
  // Without margins the card covers the whole callout, and its layout decides the callout's size.
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(card);

  // Created without a parent; adding the labels and the button to the card's layout below makes
  // the card their owner.
  title_ = new TextLabel(copy.title, TextStyle::titleSmall, ColorRole::onInverseSurface);
  QFont semiBold = title_->font();
  semiBold.setWeight(QFont::DemiBold);
  title_->setFont(semiBold);
  message_ = new TextLabel(copy.message, TextStyle::bodySmall, ColorRole::onInverseSurface);
  for (TextLabel* text : {title_, message_}) {
    text->setWordWrap(true);
    // Characters such as "<" in a translated text are shown as they are, not read as rich text.
    text->setTextFormat(Qt::PlainText);
  }
  gotIt_ = new KitButton(ButtonKind::filled, catalogueText(currentLocalizations().catalogue()->commonGotIt()));
  gotIt_->setObjectName(QStringLiteral("coachMark.gotIt"));
  connect(gotIt_, &KitButton::clicked, this, &CoachMarkCallout::gotItClicked);

  auto* column = new QVBoxLayout(card);
  // The bottom margin is 16 - 4 = 12.
  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding - 4);
  column->setSpacing(4);
  column->addWidget(title_);
  column->addWidget(message_);
  auto* buttons = new QHBoxLayout;
  // These 8 add to the column's spacing of 4, leaving 12 between the message and the button row.
  buttons->setContentsMargins(0, 8, 0, 0);
  buttons->addStretch();
  buttons->addWidget(gotIt_);
  column->addLayout(buttons);
}

QString CoachMarkCallout::title() const { return title_->text(); }

QString CoachMarkCallout::message() const { return message_->text(); }

}  // namespace tovrin::app
