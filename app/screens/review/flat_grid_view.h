// A flat review tab (screenshots, low quality, everything else): a scrolling grid of equal
// photo cards over the tab's visible photos, painted only where they meet the viewport, with
// the empty message alone when the tab has no photo. The cards' options follow the tab: the
// screenshots tab shows whole photos without the screenshot badge, the low-quality tab whole
// photos without the low-quality badge, everything else cropped with all badges and an
// explanatory line above the grid ("review.everythingElseHeader").
//
// See review_grid_view.h for the signals and what the screen sets. UI thread only.
#pragma once

#include <vector>

#include "screens/review/review_grid_view.h"
#include "widgets/review_grid/flat_grid_layout.h"

namespace tovrin::app {

class FlatGridView final : public ReviewGridView {
  Q_OBJECT

 public:
  // `kind` is one of the flat tabs. The state must outlive the view.
  FlatGridView(ReviewState& state, ReviewTabKind kind, QWidget* parent = nullptr);

  // The tab's photos, shared with the state's lists.
  const std::vector<bridge::PhotoDto>& photos() const;
  const FlatGridLayout& gridLayout() const { return grid_; }
  const PhotoCardOptions& cardOptions() const { return options_; }
  std::optional<std::int64_t> rangeAnchor() const { return anchor_.anchor(); }

  std::optional<QRect> anchorRect(const QString& name) const override;
  std::optional<QRect> partRect(std::int64_t photoId, PhotoCardPart part) const override;
  QRectF itemPartRect(const GridItem& item, PhotoCardPart part) const override;

 protected:
  bool readModel() override;
  int layoutContent(int viewportWidth) override;
  void paintContent(QPainter& painter, const QRectF& dirty) override;
  void forEachCard(const QRectF& area, const CardVisitor& visit) const override;
  void forEachItem(const QRectF& area, const ItemVisitor& visit) const override;
  GridHit hitAt(const QPointF& contentPoint) const override;
  void activate(const GridHit& hit, Qt::KeyboardModifiers modifiers) override;
  void longPress(const GridHit& hit) override;
  const bridge::PhotoDto* photoOf(const GridHit& hit) const override;

 private:
  PhotoCardGeometry geometryOf(int index) const;
  std::optional<QRect> partRectAt(int index, PhotoCardPart part) const;
  // The photo's place in photos(), by a map made at the first lookup after a new list.
  std::optional<int> indexOf(std::int64_t photoId) const;

  PhotoCardOptions options_;
  mutable std::optional<QHash<std::int64_t, int>> indexById_;
  FlatGridLayout grid_;
  RangeSelection anchor_;
};

}  // namespace tovrin::app
