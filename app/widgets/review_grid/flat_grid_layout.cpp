/*
 * Settles the columns, tile size and row count in the constructor; the queries are then arithmetic
 * on the pitch, a tile plus its gap. tile turns an index into a rectangle, indexAt goes back from
 * a point, and indicesMeeting gives the indices for a vertical band.
 */
#include "widgets/review_grid/flat_grid_layout.h"

#include <algorithm>
#include <cmath>

namespace tovrin::app {

FlatGridLayout::FlatGridLayout(int count, double left, double top, double width, std::optional<int> bodyHeight)
    : count_(std::max(0, count)),
      left_(left),
      top_(top),
      columns_(columnsFor(width)),
      tileHeight_(tileHeightFor(bodyHeight)) {
  // Rounds up for a partly filled last row: 10 tiles in 4 columns make 13 / 4 = 3 rows. columnsFor
  // returns at least 1, so the division holds.
  rows_ = (count_ + columns_ - 1) / columns_;
  // A width of 1000 gives 5 columns, so (1000 - 32) / 5 = 193.6 each.
  tileWidth_ = std::max(0.0, (width - kGap * (columns_ - 1)) / columns_);
}

int FlatGridLayout::columnsFor(double width) {
  return std::max(1, static_cast<int>(std::ceil(width / (kMaxTileWidth + kGap))));
}

double FlatGridLayout::tileHeightFor(std::optional<int> bodyHeight) {
  if (!bodyHeight) return kMaxTileHeight;
  return std::clamp(double(*bodyHeight) - 16.0, kMinTileHeight, kMaxTileHeight);
}

double FlatGridLayout::bottom() const { return rows_ == 0 ? top_ : top_ + rows_ * tileHeight_ + (rows_ - 1) * kGap; }

QRectF FlatGridLayout::tile(int index) const {
  const int row = index / columns_;
  const int column = index % columns_;
  return QRectF(left_ + column * (tileWidth_ + kGap), top_ + row * (tileHeight_ + kGap), tileWidth_, tileHeight_);
}

std::optional<int> FlatGridLayout::indexAt(const QPointF& point) const {
  // Tested before the casts, which truncate toward zero and would put a point just outside into
  // row or column 0.
  if (point.y() < top_ || point.x() < left_) return std::nullopt;
  const int row = static_cast<int>((point.y() - top_) / (tileHeight_ + kGap));
  const int column = static_cast<int>((point.x() - left_) / (tileWidth_ + kGap));
  if (column >= columns_ || row >= rows_) return std::nullopt;
  const int index = row * columns_ + column;
  if (index >= count_ || !tile(index).contains(point)) return std::nullopt;
  return index;
}

std::pair<int, int> FlatGridLayout::indicesMeeting(double top, double bottom) const {
  if (rows_ == 0 || bottom < top_) return {0, 0};
  const double pitch = tileHeight_ + kGap;
  // A row's pitch includes the gap below it, so a band starting in a gap still takes the row
  // above. With pitch 228, top 0 and 4 columns, the band 230..500 meets rows 1 and 2, indices 4 up
  // to 12.
  const int firstRow = std::max(0, static_cast<int>(std::floor((top - top_) / pitch)));
  const int lastRow = std::min(rows_ - 1, static_cast<int>(std::floor((bottom - top_) / pitch)));
  if (lastRow < firstRow) return {0, 0};
  return {std::min(count_, firstRow * columns_), std::min(count_, (lastRow + 1) * columns_)};
}

}  // namespace tovrin::app
