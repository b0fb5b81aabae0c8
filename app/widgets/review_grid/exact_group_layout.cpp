/*
 * Computes rectangles only, with no painting or state. make places the preview, list, rows and
 * summary of a group; rowParts splits one of those rows into thumbnail, name column and buttons,
 * and partAt turns a point in the row back into a part.
 */
#include "widgets/review_grid/exact_group_layout.h"

#include <algorithm>

namespace tovrin::app {

namespace {

constexpr double kRowPadding = 10;
constexpr double kThumbnail = 48;
constexpr double kButton = 36;

// Without a body height the upper bound holds. For the stacked preview, 300 gives 300 - 148 = 152,
// while 200 gives 52, raised to 96.
double clampedBody(std::optional<int> bodyHeight, double minus, double low, double high) {
  if (!bodyHeight) return high;
  return std::clamp(double(*bodyHeight) - minus, low, high);
}

}  // namespace

PhotoCardPart ExactRowParts::partAt(const QRectF& row, const QPointF& point) const {
  // Buttons are tried before the row, which contains them and would answer open. QRectF::contains
  // includes edges, so a point on the edge two buttons share goes to the earlier in this order.
  for (const PhotoCardPart part : {PhotoCardPart::keep, PhotoCardPart::delete_, PhotoCardPart::keepOnly}) {
    if (rect(part).contains(point)) return part;
  }
  return row.contains(point) ? PhotoCardPart::open : PhotoCardPart::none;
}

QRectF ExactRowParts::rect(PhotoCardPart part) const {
  switch (part) {
    case PhotoCardPart::keep:
      return keep;
    case PhotoCardPart::delete_:
      return delete_;
    case PhotoCardPart::keepOnly:
      return keepOnly;
    case PhotoCardPart::open:
      return thumbnail;
    default:
      return {};
  }
}

ExactRowParts ExactGroupLayout::rowParts(const QRectF& row) {
  ExactRowParts parts;
  const double middle = row.center().y();
  parts.thumbnail = QRectF(row.left() + kRowPadding, middle - kThumbnail / 2, kThumbnail, kThumbnail);
  // The three buttons touch each other and end 5 px before the row's right edge: a row ending at
  // 583 has them from 470 to 578.
  const double buttonsLeft = row.right() - kRowPadding / 2 - 3 * kButton;
  parts.keep = QRectF(buttonsLeft, middle - kButton / 2, kButton, kButton);
  parts.delete_ = parts.keep.translated(kButton, 0);
  parts.keepOnly = parts.delete_.translated(kButton, 0);
  const double nameLeft = parts.thumbnail.right() + 10;
  // In a row too narrow for everything the name column shrinks to nothing rather than getting a
  // negative width.
  parts.nameColumn = QRectF(nameLeft, row.top() + kRowPadding / 2, std::max(0.0, buttonsLeft - 4 - nameLeft),
                            row.height() - kRowPadding);
  return parts;
}

ExactGroupLayout ExactGroupLayout::make(double width, int copies, int summaryLines, std::optional<int> bodyHeight) {
  ExactGroupLayout layout;
  if (copies <= 0) return layout;
  layout.stacked = width < kStackWidth;
  layout.summaryLines = summaryLines;
  // One pixel between rows and one at the top and bottom: 3 copies take 204 + 2 + 2 = 208.
  const double listHeight = copies * kRowHeight + (copies - 1) * 1.0 + 2.0;
  // Includes the 8 px gap above the text, which the summary rectangle leaves out: two lines take 8
  // + 36 + 2 = 46, and the rectangle is 38 high.
  const double summaryHeight = summaryLines == 0 ? 0 : 8 + summaryLines * kSummaryLineHeight + (summaryLines - 1) * 2;
  double columnLeft = 0;
  double columnTop = 0;
  double columnWidth = width;
  if (layout.stacked) {
    const double previewHeight = clampedBody(bodyHeight, 148, 96, 210);
    layout.preview = QRectF(0, 0, width, previewHeight);
    columnTop = previewHeight + 8;
  } else {
    const double side = clampedBody(bodyHeight, 64, 96, 190);
    const double rowWidth = std::min(width, kMaxRowWidth);
    layout.preview = QRectF(0, 0, side, side);
    columnLeft = side + 16;
    columnWidth = std::max(0.0, rowWidth - columnLeft);
  }
  layout.list = QRectF(columnLeft, columnTop, columnWidth, listHeight);
  for (int row = 0; row < copies; ++row) {
    layout.rows.emplace_back(columnLeft + 1, columnTop + 1 + row * (kRowHeight + 1), columnWidth - 2, kRowHeight);
  }
  if (summaryLines > 0) {
    layout.summary = QRectF(columnLeft, layout.list.bottom() + 8, columnWidth, summaryHeight - 8);
  }
  const double columnBottom = columnTop + listHeight + summaryHeight;
  // Side by side the taller part decides: one copy without a summary needs 70, less than the
  // smallest preview of 96.
  layout.height = layout.stacked ? columnBottom : std::max(layout.preview.height(), columnBottom);
  return layout;
}

}  // namespace tovrin::app
