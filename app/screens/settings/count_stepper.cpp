/*
 * Shows a number between two buttons and reports the value a click asks for, without taking it
 * over. A click emits the neighbouring value, the owner decides, and its call to setValue updates
 * the number and both buttons together. Until that call the shown value stays, so a second click
 * asks for the same step again.
 */
#include "screens/settings/count_stepper.h"

#include <QHBoxLayout>

#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/text_label.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {
namespace {

// The limits are for the value before the step: 2 may still go down to 1, and 9 up to 10.
constexpr qint64 kLowestStepFrom = 2;
constexpr qint64 kHighestStepFrom = 9;
constexpr int kValueWidth = 32;

}  // namespace

CountStepper::CountStepper(const QString& objectName, const QString& label, qint64 value, QWidget* parent)
    : QWidget(parent), value_(value) {
  setObjectName(objectName);
  const auto texts = currentLocalizations().catalogue();
  minus_ = new IconButton(QStringLiteral("remove"), catalogueText(texts->commonDecrease()));
  minus_->setObjectName(objectName + QStringLiteral(".minus"));
  plus_ = new IconButton(QStringLiteral("add"), catalogueText(texts->commonIncrease()));
  plus_->setObjectName(objectName + QStringLiteral(".plus"));
  shown_ = new TextLabel(QString(), TextStyle::titleMedium);
  shown_->setObjectName(objectName + QStringLiteral(".value"));
  shown_->setAlignment(Qt::AlignCenter);
  shown_->setMinimumWidth(kValueWidth);
  auto* title = new TextLabel(label, TextStyle::titleSmall);
  title->setWordWrap(true);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(title, 1);
  row->addWidget(minus_);
  row->addWidget(shown_);
  row->addWidget(plus_);
  // Reads value_ at the time of the click, so the step starts from what was last set and not from
  // the constructor's argument.
  connect(minus_, &IconButton::clicked, this, [this] { emit stepped(value_ - 1); });
  connect(plus_, &IconButton::clicked, this, [this] { emit stepped(value_ + 1); });
  // Comes last because it writes to the label and both buttons, which must exist by then.
  setValue(value);
}

void CountStepper::setValue(qint64 value) {
  value_ = value;
  shown_->setText(QString::number(value));
  // A value of 15 leaves just minus enabled, which asks for 14; 0 leaves just plus, which asks for
  // 1.
  minus_->setEnabled(value >= kLowestStepFrom);
  plus_->setEnabled(value <= kHighestStepFrom);
}

}  // namespace tovrin::app
