// The tile of one photo in the review grids, as data: what the card shows (its options and
// its state, both given by the grid), where each of its parts lies (PhotoCardGeometry, for
// painting and hit testing), and the texts and identifiers of the parts. A card is no widget:
// the grids paint the visible cards (photo_card_painter.h) and route mouse events to the part
// under the pointer. The card keeps no state; every action goes back to the review's
// operations through the grid.
//
// Thread-safe (values only); the texts read the current catalogue (UI thread).
#pragma once

#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "services/shared_enumerations.h"

namespace tovrin::app {

// How a grid shows its cards.
struct PhotoCardOptions {
  std::optional<int> imageHeight;  // fixed image height (whole photo shown); none fills the card
  bool containFit = false;         // whole photo shown instead of cropped
  bool hideScreenshotBadge = false;
  bool hideQualityBadge = false;
  bool keepOnlyThis = false;  // the keep-only-this button is present

  // Group grids: 210 px images shown whole, all badges, keep-only-this.
  static PhotoCardOptions groupGrid();
  bool showsWholePhoto() const { return imageHeight.has_value() || containFit; }
};

// What one card shows at the moment.
struct PhotoCardState {
  std::optional<PhotoAction> decision;
  bool selected = false;
  bool showCheckbox = false;  // the selection is not empty
  bool hovering = false;      // the pointer is over the image
  // How far the checkbox chip has faded in (0 to 1), as the grid animates it; none: fully
  // shown exactly while showsCheckbox().
  std::optional<qreal> checkboxOpacity;

  bool showsCheckbox() const { return showCheckbox || hovering; }
  qreal shownCheckboxOpacity() const { return checkboxOpacity.value_or(showsCheckbox() ? 1.0 : 0.0); }
};

// The parts of a card that react to the pointer, in hit-test order (topmost first).
enum class PhotoCardPart {
  none,
  checkbox,
  keeperBadge,
  qualityBadge,
  formatBadge,
  screenshotBadge,
  open,  // the image
  keep,
  delete_,
  keepOnly,
};

// The part's identifier for tests and the accessibility tree ("photoCard.keep"); empty for none.
QString photoCardPartName(PhotoCardPart part);
// The tooltip of the part for this photo and state; empty when the part has none.
QString photoCardTooltip(PhotoCardPart part, const PhotoCardState& state);
// Only delete is ever disabled: while the photo is marked keep.
bool photoCardPartEnabled(PhotoCardPart part, const PhotoCardState& state);

// Where the parts of one card lie. The parts present depend on the photo, the options and
// the state (a checkbox only while shown, badges only when they apply).
class PhotoCardGeometry {
 public:
  static constexpr qreal kCornerRadius = 8;
  static constexpr qreal kButtonRowHeight = 44;  // 36-pixel buttons with 4 around them
  static constexpr qreal kButtonSize = 36;
  static constexpr qreal kBadgeInset = 4;
  static constexpr qreal kBadgeSize = 22;
  static constexpr qreal kCheckboxChipSize = 28;

  PhotoCardGeometry(const QRectF& card, const bridge::PhotoDto& photo, const PhotoCardOptions& options,
                    const PhotoCardState& state);

  // The card's height for an image area of `imageHeight`.
  static qreal cardHeight(qreal imageHeight) { return imageHeight + kButtonRowHeight; }

  const QRectF& card() const { return card_; }
  const QRectF& image() const { return image_; }
  const std::optional<QString>& formatLabel() const { return formatLabel_; }
  // Where the checkbox chip lies whether or not it is shown (it fades out there).
  QRectF checkboxArea() const;
  // The part's rectangle; empty when the card does not show it.
  QRectF rect(PhotoCardPart part) const;
  // The topmost part at `point`, none outside the card or in no part.
  PhotoCardPart partAt(const QPointF& point) const;

 private:
  struct Placed {
    PhotoCardPart part;
    QRectF rect;
  };
  void place(PhotoCardPart part, const QRectF& rect) { parts_.push_back({part, rect}); }
  void placeBadges(const bridge::PhotoDto& photo, const PhotoCardOptions& options, const PhotoCardState& state);
  void placeButtons(const PhotoCardOptions& options);

  QRectF card_;
  QRectF image_;
  std::optional<QString> formatLabel_;
  std::vector<Placed> parts_;  // topmost first
};

}  // namespace tovrin::app
