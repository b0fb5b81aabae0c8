/*
 * Wraps a single button that is thrown away and built anew whenever its form or its texts change.
 * The width form and the enabled flag therefore live in the wrapper, and rebuild() applies both to
 * the new button. Callers connect to the wrapper's signal, which outlasts the individual buttons.
 */
#include "screens/review/accept_all_action.h"

#include <QHBoxLayout>

#include "screens/review/review_action_button.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {
constexpr int kRightGap = 4;
constexpr int kIconSize = 20;
}  // namespace

AcceptAllAction::AcceptAllAction(QWidget* parent) : QWidget(parent), row_(new QHBoxLayout(this)) {
  row_->setContentsMargins(0, 0, kRightGap, 0);
  row_->setSpacing(0);
  rebuild();
}

void AcceptAllAction::setNarrow(bool narrow) {
  if (narrow == narrow_) return;
  narrow_ = narrow;
  rebuild();
}

void AcceptAllAction::setActionEnabled(bool enabled) {
  // Stored as well as applied, so that the next rebuild() does not bring back an enabled button.
  enabled_ = enabled;
  if (button_) button_->setEnabled(enabled);
}

void AcceptAllAction::rebuild() {
  // Deleting the old button also takes it out of the row; on the first call the pointer is null
  // and nothing happens.
  delete button_;
  const auto texts = currentLocalizations().catalogue();
  const QString text =
      catalogueText(narrow_ ? texts->reviewScreenAcceptAllSuggestionsText() : texts->reviewScreenAcceptAllLabel());
  button_ =
      makeReviewActionButton({QStringLiteral("auto_fix_high"), text, QStringLiteral("review.acceptAll"),
                              ButtonKind::text, IconButton::Style::standard, ColorRole::onSurfaceVariant, kIconSize},
                             narrow_);
  button_->setEnabled(enabled_);
  connect(button_, &QAbstractButton::clicked, this, &AcceptAllAction::pressed);
  row_->addWidget(button_);
}

}  // namespace tovrin::app
