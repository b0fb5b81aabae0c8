/*
 * Stacks an icon and a wrapped message in one column between two equal stretches, which keep the
 * pair centred vertically at any height.
 */
#include "widgets/review_grid/empty_review_state.h"

#include <QLabel>
#include <QVBoxLayout>

#include "theme/type_scale.h"
#include "widgets/review_grid/card_colors.h"
#include "widgets/review_grid/card_icons.h"

namespace tovrin::app {

// The label starts without a parent; addWidget below gives it to this widget, which then deletes
// it.
EmptyReviewState::EmptyReviewState(const QString& message, QWidget* parent) : QWidget(parent), message_(new QLabel) {
  setObjectName(QStringLiteral("review.emptyState"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(16);
  column->addStretch();
  auto* icon = new QLabel;
  icon->setPixmap(cardIcon(u"check_circle", 96, card_colors::keepGreen()));
  icon->setAlignment(Qt::AlignCenter);
  column->addWidget(icon);
  // Plain text keeps Qt from detecting markup, so a message holding tags shows them as written.
  message_->setTextFormat(Qt::PlainText);
  message_->setFont(textFont(TextStyle::titleMedium));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  message_->setText(message);
  column->addWidget(message_);
  column->addStretch();
}

void EmptyReviewState::setMessage(const QString& message) { message_->setText(message); }
QString EmptyReviewState::message() const { return message_->text(); }

}  // namespace tovrin::app
