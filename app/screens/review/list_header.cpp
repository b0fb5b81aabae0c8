#include "screens/review/list_header.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <algorithm>

#include "screens/review/grouping_button.h"
#include "screens/review/sort_mode_header.h"

namespace tovrin::app {

ListHeader::ListHeader(GroupingButton* groupingButton, SortModeHeader* sortHeader, QWidget* parent)
    : QWidget(parent),
      grouping_(groupingButton),
      sort_(sortHeader),
      layout_(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
  setObjectName(QStringLiteral("review.listHeader"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);  // never taller than its rows
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  if (grouping_) layout_->addWidget(grouping_, 1);
  layout_->addWidget(sort_, 1);
  arrangeFor(width());
}

void ListHeader::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrangeFor(event->size().width());
}

bool ListHeader::sharesOneRowAt(int width) const { return grouping_ != nullptr && width >= kOneRowWidth; }

int ListHeader::heightForWidth(int width) const {
  const int sortHeight = sort_->sizeHint().height();
  if (grouping_ == nullptr) return sortHeight;
  const int groupingHeight = grouping_->sizeHint().height();
  return sharesOneRowAt(width) ? std::max(groupingHeight, sortHeight) : groupingHeight + sortHeight;
}

void ListHeader::arrangeFor(int width) {
  const bool oneRow = sharesOneRowAt(width);
  if (oneRow == oneRow_ && layout_->direction() == (oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom)) return;
  oneRow_ = oneRow;
  layout_->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  layout_->setSpacing(oneRow ? kRowGap : 0);
  if (grouping_ == nullptr) return;
  // Sharing a row, the grouping pill takes the width its text needs on one line and the sort
  // row the rest: the sort row gives way first (down to its icons), the pill only after it.
  layout_->setStretchFactor(grouping_, oneRow ? 0 : 1);
  QSizePolicy sortPolicy = sort_->sizePolicy();
  sortPolicy.setHorizontalPolicy(oneRow ? QSizePolicy::Ignored : QSizePolicy::Preferred);
  sort_->setSizePolicy(sortPolicy);
}

}  // namespace tovrin::app
