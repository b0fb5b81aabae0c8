/*
 * Lays out a summary text and a replaceable row of buttons on a raised strip, with two bars that
 * fill the row differently. The base class decides when the row is rebuilt, on a width change or a
 * retranslation, and calls the subclass's addButtons for the content. Whatever must outlast a
 * rebuild, such as the pending count and the busy flag, is therefore kept in the bar and not in
 * the buttons.
 */
#include "screens/review/review_bottom_bars.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "packages/ui_kit/elevated_bar.h"
#include "screens/review/review_action_button.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/elided_text.h"

namespace tovrin::app {

namespace {

QAbstractButton* addLookButton(QHBoxLayout* row, const ReviewActionLook& look, bool narrow) {
  QAbstractButton* button = makeReviewActionButton(look, narrow);
  row->addWidget(button);
  return button;
}

}  // namespace

// ---- ReviewBottomBar --------------------------------------------------------------------------

ReviewBottomBar::ReviewBottomBar(const QString& objectName, const QString& summaryName, QWidget* parent)
    : QWidget(parent), summary_(new ElidedText(QString(), TextStyle::titleMedium)) {
  setObjectName(objectName);
  summary_->setObjectName(summaryName);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* raised = new ElevatedBar;
  outer->addWidget(raised);
  strip_ = new QHBoxLayout(raised);
  strip_->setContentsMargins(16, 8, 16, 8);
  strip_->setSpacing(0);
  // The stretch of 1 gives the summary all width the buttons leave, which also keeps them at the
  // right end.
  strip_->addWidget(summary_, 1);
}

void ReviewBottomBar::setNarrow(bool narrow) {
  if (narrow == narrow_) return;
  // Stored before the rebuild, which reads the field to choose the kind of button.
  narrow_ = narrow;
  rebuildButtons();
}

QString ReviewBottomBar::summaryText() const { return summary_->text(); }

void ReviewBottomBar::setSummaryText(const QString& text) { summary_->setText(text); }

void ReviewBottomBar::rebuildButtons() {
  // Deleting the container takes its buttons and their connections with it, and on the first build
  // it is a null pointer, which delete accepts. The deletion is immediate, so a rebuild must not
  // be started from a click of one of these buttons.
  delete buttons_;
  buttons_ = new QWidget;
  auto* row = new QHBoxLayout(buttons_);
  row->setContentsMargins(8, 0, 0, 0);
  row->setSpacing(0);
  addButtons(row, narrow_);
  strip_->addWidget(buttons_);
}

// ---- BatchActionBar ---------------------------------------------------------------------------

BatchActionBar::BatchActionBar(QWidget* parent)
    : ReviewBottomBar(QStringLiteral("review.batchBar"), QStringLiteral("review.selectedCount"), parent) {
  // Called here and not in the base constructor: there the object is not yet a BatchActionBar, and
  // the pure virtual addButtons could not reach this class.
  rebuildButtons();
}

void BatchActionBar::setSelectedCount(std::int64_t count) {
  setSummaryText(catalogueText(currentLocalizations().catalogue()->reviewScreenSelectedCount(count)));
}

void BatchActionBar::addButtons(QHBoxLayout* row, bool narrow) {
  const auto texts = currentLocalizations().catalogue();
  auto* keep = addLookButton(
      row,
      {QStringLiteral("check_circle"), catalogueText(texts->photoCardKeep()), QStringLiteral("review.selectionKeep")},
      narrow);
  auto* mark = addLookButton(
      row,
      {QStringLiteral("delete"), catalogueText(texts->photoCardDeleteTooltipMark()),
       QStringLiteral("review.selectionDelete"), ButtonKind::text, IconButton::Style::standard, ColorRole::error},
      narrow);
  // An icon button at both widths, so `narrow` plays no part in it.
  auto* clear = new IconButton(QStringLiteral("close"), catalogueText(texts->reviewScreenClearSelectionTooltip()));
  clear->setObjectName(QStringLiteral("review.selectionClear"));
  row->addWidget(clear);
  connect(keep, &QAbstractButton::clicked, this, &BatchActionBar::keepPressed);
  connect(mark, &QAbstractButton::clicked, this, &BatchActionBar::deletePressed);
  connect(clear, &QAbstractButton::clicked, this, &BatchActionBar::clearPressed);
}

// ---- PendingCommitBar -------------------------------------------------------------------------

PendingCommitBar::PendingCommitBar(QWidget* parent)
    : ReviewBottomBar(QStringLiteral("review.pendingBar"), QStringLiteral("review.pendingSummary"), parent) {
  rebuildButtons();
  // The rebuild has already disabled the buttons for a count of 0; this call gives the summary its
  // first text.
  setPendingCount(0);
}

void PendingCommitBar::setPendingCount(std::int64_t count) {
  count_ = count;
  setSummaryText(catalogueText(currentLocalizations().catalogue()->reviewScreenPendingDeleteSummary(count)));
  updateEnabled();
}

void PendingCommitBar::setBusy(bool busy) {
  busy_ = busy;
  updateEnabled();
}

void PendingCommitBar::addButtons(QHBoxLayout* row, bool narrow) {
  const auto texts = currentLocalizations().catalogue();
  clear_ = addLookButton(
      row, {QStringLiteral("clear_all"), catalogueText(texts->commonClear()), QStringLiteral("review.clearPending")},
      narrow);
  row->addSpacing(8);
  commit_ =
      addLookButton(row,
                    {QStringLiteral("playlist_add_check"), catalogueText(texts->reviewScreenReviewAndCommitButton()),
                     QStringLiteral("review.reviewAndCommit"), ButtonKind::filled, IconButton::Style::filled},
                    narrow);
  connect(clear_, &QAbstractButton::clicked, this, &PendingCommitBar::clearPressed);
  connect(commit_, &QAbstractButton::clicked, this, &PendingCommitBar::reviewAndCommitPressed);
  // Fresh buttons start out enabled. With 3 pending deletes and the review busy, crossing the
  // width limit would otherwise make both pressable in the middle of the operation.
  updateEnabled();
}

void PendingCommitBar::updateEnabled() {
  // Nothing to commit or clear at 0; and while the review is busy an operation is still
  // storing marks that a commit or a clear would race with.
  const bool enabled = count_ > 0 && !busy_;
  // Guarded because the pointers are empty until the first build, and turn null by themselves when
  // a rebuild deletes the old buttons.
  if (clear_) clear_->setEnabled(enabled);
  if (commit_) commit_->setEnabled(enabled);
}

}  // namespace tovrin::app
