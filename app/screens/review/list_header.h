// The header above a group tab: the sort row alone, or the grouping button with it. From
// 600 px of its own width both share one row, 16 px apart, the sort row shrinking before the
// grouping button (which keeps its text on one line while it can); narrower the
// grouping button stands above the sort row, both over the full width. Its height follows the
// arrangement a width gives (heightForWidth), so that whoever places it gives each row its
// whole height. objectName "review.listHeader".
#pragma once

#include <QWidget>

class QBoxLayout;

namespace tovrin::app {

class GroupingButton;
class SortModeHeader;

class ListHeader final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kOneRowWidth = 600;
  static constexpr int kRowGap = 16;

  // Takes both (the grouping button may be null).
  ListHeader(GroupingButton* groupingButton, SortModeHeader* sortHeader, QWidget* parent = nullptr);

  bool isOneRow() const { return oneRow_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  GroupingButton* groupingButton() const { return grouping_; }
  SortModeHeader* sortHeader() const { return sort_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void arrangeFor(int width);
  bool sharesOneRowAt(int width) const;

  GroupingButton* grouping_;
  SortModeHeader* sort_;
  QBoxLayout* layout_;
  bool oneRow_ = false;
};

}  // namespace tovrin::app
