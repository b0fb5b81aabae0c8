// The geometry of a flat review tab: equal tiles at most 220 px wide with 8 px between them
// both ways, as many columns as ceil(width / 228) (at least 1), rows of one height. Pure;
// O(1) per query, whatever the photo count.
#pragma once

#include <QRectF>
#include <optional>
#include <utility>

namespace tovrin::app {

class FlatGridLayout {
 public:
  static constexpr double kMaxTileWidth = 220;
  static constexpr double kGap = 8;
  static constexpr double kMaxTileHeight = 220;
  static constexpr double kMinTileHeight = 120;

  FlatGridLayout() = default;
  // `count` tiles in `width` pixels from (left, top); tiles as high as the review's body
  // height minus 16, clamped to 120..220 (220 when unbounded).
  FlatGridLayout(int count, double left, double top, double width, std::optional<int> bodyHeight);

  static int columnsFor(double width);
  static double tileHeightFor(std::optional<int> bodyHeight);

  int count() const { return count_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  double tileWidth() const { return tileWidth_; }
  double tileHeight() const { return tileHeight_; }
  // The bottom of the last row (the top when empty).
  double bottom() const;

  QRectF tile(int index) const;
  // The tile under `point`, none in a gap or beyond the last tile.
  std::optional<int> indexAt(const QPointF& point) const;
  // The first and one-past-last tile index meeting the band from `top` to `bottom`.
  std::pair<int, int> indicesMeeting(double top, double bottom) const;

 private:
  int count_ = 0;
  double left_ = 0;
  double top_ = 0;
  int columns_ = 1;
  int rows_ = 0;
  double tileWidth_ = 0;
  double tileHeight_ = kMaxTileHeight;
};

}  // namespace tovrin::app
