// The grouping sheet of the similar tab: the sensitivity tile on the review's similar-photo
// sensitivity with the tab's group and photo counts, a 3-pixel strip that runs while a
// regrouping is under way, and Done ("review.groupingDone"). It reads the state again on each
// revision, so it follows the regrouping live; slider moves and picks go to the state.
// Closing the sheet does not cancel a regrouping. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>

class QProgressBar;

namespace tovrin::app {

class ReviewState;
class SensitivityTile;

class GroupingSheet final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kStripHeight = 3;

  explicit GroupingSheet(ReviewState& state, QWidget* parent = nullptr);

 private:
  void refresh();

  QPointer<ReviewState> state_;
  SensitivityTile* tile_;
  QProgressBar* strip_;
};

// Opens the sheet from the bottom over the entry `opener` stands in; completes once it is
// closed (Done, Escape or the scrim). Throws NoNavigatorError outside a navigator.
QCoro::Task<> openGroupingSheet(QWidget* opener, ReviewState& state);

}  // namespace tovrin::app
