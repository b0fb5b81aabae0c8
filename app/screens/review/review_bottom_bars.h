// The review's bottom bars, raised over the tab content: the batch bar while photos are
// selected ("{n} selected", Keep, Mark for deletion, Clear selection) and otherwise the
// pending bar ("{n} pending deletes", Clear, Review & Commit). Below 480 px of window width
// their buttons are icon buttons with tooltips. They hold no state of the review: they show
// the numbers they are given and report presses by signals.
//
// objectNames: "review.batchBar" with "review.selectionKeep", "review.selectionDelete",
// "review.selectionClear" and the text "review.selectedCount"; "review.pendingBar" with
// "review.clearPending", "review.reviewAndCommit" and the text "review.pendingSummary".
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

class QAbstractButton;
class QHBoxLayout;

namespace tovrin::app {

class ElidedText;

// What both bars share: the raised strip, the summary text taking the remaining width, and
// a row of buttons rebuilt when the window crosses 480 px.
class ReviewBottomBar : public QWidget {
  Q_OBJECT

 public:
  // `narrow`: below 480 px of window width.
  void setNarrow(bool narrow);
  bool isNarrow() const { return narrow_; }
  QString summaryText() const;
  // Reads the buttons' texts again from the current catalogue (the summary comes with the
  // next count).
  void retranslate() { rebuildButtons(); }

 protected:
  ReviewBottomBar(const QString& objectName, const QString& summaryName, QWidget* parent);
  void setSummaryText(const QString& text);
  // Puts this bar's buttons into `row`, wide or narrow.
  virtual void addButtons(QHBoxLayout* row, bool narrow) = 0;
  // Builds the buttons for the first time; subclasses call it at the end of their constructor.
  void rebuildButtons();

 private:
  ElidedText* summary_;
  QWidget* buttons_ = nullptr;
  QHBoxLayout* strip_;
  bool narrow_ = false;
};

class BatchActionBar final : public ReviewBottomBar {
  Q_OBJECT

 public:
  explicit BatchActionBar(QWidget* parent = nullptr);
  void setSelectedCount(std::int64_t count);

 signals:
  void keepPressed();
  void deletePressed();
  void clearPressed();

 private:
  void addButtons(QHBoxLayout* row, bool narrow) override;
};

class PendingCommitBar final : public ReviewBottomBar {
  Q_OBJECT

 public:
  explicit PendingCommitBar(QWidget* parent = nullptr);
  // Both buttons are disabled when the count is 0 or while the review is busy.
  void setPendingCount(std::int64_t count);
  void setBusy(bool busy);
  std::int64_t pendingCount() const { return count_; }

 signals:
  void reviewAndCommitPressed();
  void clearPressed();

 private:
  void addButtons(QHBoxLayout* row, bool narrow) override;
  void updateEnabled();

  std::int64_t count_ = 0;
  bool busy_ = false;
  QPointer<QAbstractButton> clear_;
  QPointer<QAbstractButton> commit_;
};

}  // namespace tovrin::app
