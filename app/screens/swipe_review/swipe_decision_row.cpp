/*
 * Lays out delete, the optional middle button and keep, passes their clicks on as the row's own
 * signals, and decides whether the outer two show labels. New texts, a new entry, a resize, a new
 * parent and a show each call updateLayout(), which sets the gaps and compares the row's width
 * with neededWidth(). The middle button takes no part in the compact mode; it picks its own form
 * from the room it gets.
 */
#include "screens/swipe_review/swipe_decision_row.h"

#include <QEvent>
#include <QHBoxLayout>

#include "screens/swipe_review/keep_only_this_button.h"
#include "screens/swipe_review/swipe_action_column.h"
#include "screens/swipe_review/swipe_layout_rules.h"
#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/review_grid/card_colors.h"

namespace tovrin::app {

namespace {

constexpr int kSideMargin = 8;

QWidget* gap() {
  auto* space = new QWidget;
  space->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return space;
}

}  // namespace

SwipeDecisionRow::SwipeDecisionRow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("swipe.decisionRow"));
  delete_ = new SwipeActionColumn({QStringLiteral("close"), card_colors::redAccent(), false, QStringLiteral("←"),
                                   QStringLiteral("D"), QStringLiteral("swipe.delete")});
  keep_ = new SwipeActionColumn({QStringLiteral("check"), card_colors::keepGreen(), true, QStringLiteral("→"),
                                 QStringLiteral("K"), QStringLiteral("swipe.keep")});
  keepOnlyThis_ = new KeepOnlyThisButton;
  connect(delete_, &SwipeActionColumn::pressed, this, &SwipeDecisionRow::deletePressed);
  connect(delete_, &SwipeActionColumn::disabledTapped, this, &SwipeDecisionRow::keepBlockedTapped);
  connect(keep_, &SwipeActionColumn::pressed, this, &SwipeDecisionRow::keepPressed);
  connect(keepOnlyThis_, &KeepOnlyThisButton::pressed, this, &SwipeDecisionRow::keepOnlyThisPressed);

  firstGap_ = gap();
  secondGap_ = gap();
  // This gap goes away with the middle button, so without a group one gap is left between delete
  // and keep.
  keepOnlyThisGap_ = secondGap_;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kSideMargin, 4, kSideMargin, kSideMargin);
  row->setSpacing(0);
  // The equal stretches centre the buttons. With factor 1 the middle one gets the spare width
  // first, up to its maximum width; the rest goes to the ends.
  row->addStretch(0);
  row->addWidget(delete_, 0, Qt::AlignTop);
  row->addWidget(firstGap_);
  // The button lines up with the buttons above their key hints.
  row->addWidget(keepOnlyThis_, 1, Qt::AlignTop);
  row->addWidget(secondGap_);
  row->addWidget(keep_, 0, Qt::AlignTop);
  row->addStretch(0);
  retranslate();
  setEntry(false, false);
}

void SwipeDecisionRow::retranslate() {
  const auto texts = currentLocalizations().catalogue();
  delete_->setLabel(catalogueText(texts->swipeReviewDeleteButton()));
  keep_->setLabel(catalogueText(texts->photoCardKeep()));
  keepOnlyThis_->setTexts(catalogueText(texts->swipeReviewKeepOnlyThis()),
                          catalogueText(texts->photoCardKeepOnlyThisTooltip()));
  updateLayout();
}

void SwipeDecisionRow::setEntry(bool isKept, bool hasGroup) {
  // Set before updateLayout(), as neededWidth() reads it.
  hasGroup_ = hasGroup;
  // For a kept photo a click on delete then comes out as keepBlockedTapped().
  delete_->setActionEnabled(!isKept);
  keepOnlyThis_->setVisible(hasGroup);
  keepOnlyThisGap_->setVisible(hasGroup);
  updateLayout();
}

void SwipeDecisionRow::setKeepOnlyThisEnabled(bool enabled) { keepOnlyThis_->setEnabled(enabled); }

// Measures the texts rather than the buttons, so the result does not depend on whether they are
// compact now, and the row does not flip between the two forms at one width.
int SwipeDecisionRow::neededWidth() const {
  const QFont font = textFont(TextStyle::labelLarge);
  const auto texts = currentLocalizations().catalogue();
  const int gapWidth = swipe_layout::decisionRowGap(window()->width());
  return swipe_layout::decisionRowNeededWidth(textAdvance(font, catalogueText(texts->swipeReviewDeleteButton())),
                                              textAdvance(font, catalogueText(texts->photoCardKeep())), gapWidth,
                                              hasGroup_);
}

bool SwipeDecisionRow::isCompact() const { return keep_->isCompact(); }

void SwipeDecisionRow::updateLayout() {
  const int gapWidth = swipe_layout::decisionRowGap(window()->width());
  firstGap_->setFixedWidth(gapWidth);
  secondGap_->setFixedWidth(gapWidth);
  // The side margins hold no buttons: a row 400 px wide offers 384 px and goes compact when more
  // is needed.
  const bool compact = width() - 2 * kSideMargin < neededWidth();
  delete_->setCompact(compact);
  keep_->setCompact(compact);
}

void SwipeDecisionRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateLayout();
}

// Without a parent, window() is the row itself, so the gap is worked out again once it has one.
bool SwipeDecisionRow::event(QEvent* event) {
  // The gap follows the window's width, which may change without this row's.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) updateLayout();
  return QWidget::event(event);
}

}  // namespace tovrin::app
