// One tab of the review: its grid (widgets/review_grid/: groups or a flat grid of photos, with
// the tab's empty text) with the header of its kind above the photos (the sort row, with the
// grouping button on the similar tab). objectName "review.page." followed by the tab's key.
//
// The page reads the header's values from the review's state on refresh(); the grid follows
// the state by itself. It changes nothing itself: the sort row calls the state's sort
// operations, the grouping button and a photo's opening are reported by signals to the
// screen. UI thread only; the state must outlive the page.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "screens/review/review_tab.h"
#include "screens/review/review_tab_views.h"

namespace tovrin::app {

class GroupingButton;
class ReviewGridView;
class ReviewState;
class ScrollPositions;
class SortModeHeader;

class ReviewTabPage final : public QWidget {
  Q_OBJECT

 public:
  // `positions` (the screen's, may be null) keeps each tab's scroll offset.
  ReviewTabPage(ReviewState& state, ReviewTabKind kind, ScrollPositions* positions, QWidget* parent = nullptr);

  ReviewTabKind kind() const { return kind_; }
  ReviewGridView* view() const { return view_; }
  GroupingButton* groupingButton() const { return grouping_; }
  // Reads the header's values from the state.
  void refresh();
  // The layout facts of the screen: whether the header scrolls away with the content (the
  // screen moves the pages with it, so the grid needs no room of its own for it), and the
  // height a tab's content has.
  void setLayoutFacts(bool nested, double bodyHeight);
  bool isNested() const { return nested_; }
  double bodyHeight() const { return bodyHeight_; }

 signals:
  void groupingPressed();
  void openRequested(std::int64_t photoId);

 private:
  QWidget* makeHeader(ReviewTabHeader header);

  QPointer<ReviewState> state_;
  ReviewTabKind kind_;
  ReviewGridView* view_;
  GroupingButton* grouping_ = nullptr;
  SortModeHeader* sort_ = nullptr;
  bool nested_ = false;
  double bodyHeight_ = 0;
};

}  // namespace tovrin::app
