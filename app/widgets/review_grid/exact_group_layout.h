// The geometry of an exact-duplicate group: a stacked preview of one copy, the list of all
// copies (one row each: thumbnail, name column, keep / delete / keep-only-this buttons) and a
// summary of what the marks would keep and free. From 600 px of the group's own width on, the
// preview stands left of the list (the row at most 900 px wide, the preview's side the body
// height minus 64, clamped to 96..190); narrower, the preview spans the width above the list
// (its height the body height minus 148, clamped to 96..210). Pure; coordinates from (0, 0).
#pragma once

#include <QRectF>
#include <optional>
#include <vector>

#include "widgets/review_grid/photo_card.h"

namespace tovrin::app {

struct ExactRowParts {
  QRectF thumbnail;
  QRectF nameColumn;
  QRectF keep;
  QRectF delete_;
  QRectF keepOnly;

  // The button under `point`, else open when inside the row (`row`), else none.
  PhotoCardPart partAt(const QRectF& row, const QPointF& point) const;
  QRectF rect(PhotoCardPart part) const;
};

struct ExactGroupLayout {
  static constexpr double kStackWidth = 600;
  static constexpr double kMaxRowWidth = 900;
  static constexpr double kRowHeight = 68;
  static constexpr double kSummaryLineHeight = 18;
  static constexpr double kCornerRadius = 10;

  QRectF preview;
  QRectF list;
  std::vector<QRectF> rows;
  QRectF summary;  // empty when no summary line is shown
  int summaryLines = 0;
  double height = 0;
  bool stacked = false;

  // `copies` rows in `width`; `summaryLines` is 0, 1 or 2 (the all-marked warning).
  static ExactGroupLayout make(double width, int copies, int summaryLines, std::optional<int> bodyHeight);
  static ExactRowParts rowParts(const QRectF& row);
};

}  // namespace tovrin::app
