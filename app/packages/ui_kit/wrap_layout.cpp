#include "packages/ui_kit/wrap_layout.h"

#include <QWidget>
#include <algorithm>

namespace tovrin::app {

WrapLayout::WrapLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), horizontal_(horizontalSpacing), vertical_(verticalSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void WrapLayout::setCentred(bool centred) {
  centred_ = centred;
  invalidate();
}

void WrapLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* WrapLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* WrapLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int WrapLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize WrapLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize WrapLayout::sizeHint() const {
  // One row of everything; the height for a narrower width comes from heightForWidth.
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    width += (width > 0 ? horizontal_ : 0) + item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void WrapLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
  // Layouts that give their items the height of their size hint (one row) would cut the rows
  // off: the holder asks for the height its width needs.
  if (QWidget* holder = parentWidget()) {
    const int needed = heightForWidth(rect.width());
    if (holder->minimumHeight() != needed) holder->setMinimumHeight(needed);
  }
}

namespace {

// An item whose height follows its width (a button whose label wraps) is as high as it needs at
// the width it is given.
int wrappedItemHeight(const QLayoutItem* item, int width) {
  return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

}  // namespace

int WrapLayout::arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const int available = std::max(1, area.width());
  int y = area.y();
  int used = 0;
  qsizetype rowStart = 0;
  while (rowStart < items_.size()) {
    // Take items while they fit (at least one per row, cut to the width).
    int rowWidth = 0;
    int rowHeight = 0;
    qsizetype rowEnd = rowStart;
    for (; rowEnd < items_.size(); ++rowEnd) {
      const QLayoutItem* item = items_.at(rowEnd);
      if (item->isEmpty()) continue;
      const int width = std::min(item->sizeHint().width(), available);
      const int next = rowWidth + (rowWidth > 0 ? horizontal_ : 0) + width;
      if (next > available && rowWidth > 0) break;
      rowWidth = next;
      rowHeight = std::max(rowHeight, wrappedItemHeight(item, width));
    }
    if (apply) {
      int x = area.x() + (centred_ ? (available - rowWidth) / 2 : 0);
      for (qsizetype i = rowStart; i < rowEnd; ++i) {
        QLayoutItem* item = items_.at(i);
        if (item->isEmpty()) continue;
        const int width = std::min(item->sizeHint().width(), available);
        const QSize hint(width, wrappedItemHeight(item, width));
        item->setGeometry(QRect(QPoint(x, y + (rowHeight - hint.height()) / 2), hint));
        x += hint.width() + horizontal_;
      }
    }
    if (rowHeight > 0) {
      used = y + rowHeight - area.y();
      y += rowHeight + vertical_;
    }
    rowStart = rowEnd;
  }
  const QMargins margins = contentsMargins();
  return used + margins.top() + margins.bottom();
}

}  // namespace tovrin::app
