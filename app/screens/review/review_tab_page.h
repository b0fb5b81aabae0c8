// One tab of the review: the header of its kind (the sort row, with the grouping button on
// the similar tab; the explanation on the everything-else tab) above its photos, or its empty
// text when it shows none. objectName "review.page." followed by the tab's key.
//
// The page reads the review's state again on refresh(); it changes nothing itself: the sort
// row calls the state's sort operations, the grouping button and a photo's opening are
// reported by signals to the screen. UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "screens/review/review_tab.h"
#include "screens/review/review_tab_views.h"

class QLabel;
class QScrollArea;

namespace tovrin::app {

class GroupingButton;
class ReviewState;
class SortModeHeader;
class TextLabel;

class ReviewTabPage final : public QWidget {
  Q_OBJECT

 public:
  ReviewTabPage(ReviewState& state, ReviewTabKind kind, QWidget* parent = nullptr);

  ReviewTabKind kind() const { return kind_; }
  const ReviewTabView& view() const { return view_; }
  // The header above the photos; null for a tab without one.
  QWidget* header() const { return header_; }
  // Reads the tab's values from the state.
  void refresh();
  // The layout facts of the screen: whether the header scrolls away with the content, and
  // the height a tab's content has.
  void setLayoutFacts(bool nested, double bodyHeight);
  bool isNested() const { return nested_; }
  double bodyHeight() const { return bodyHeight_; }

 signals:
  void groupingPressed();
  void openRequested(std::int64_t photoId);

 private:
  QWidget* makeHeader();
  const ReviewTab* tab() const;

  QPointer<ReviewState> state_;
  ReviewTabKind kind_;
  ReviewTabView view_;
  QWidget* header_ = nullptr;
  GroupingButton* grouping_ = nullptr;
  SortModeHeader* sort_ = nullptr;
  TextLabel* empty_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  bool nested_ = false;
  double bodyHeight_ = 0;
};

}  // namespace tovrin::app
