/*
 * Computes the layout of one photo card and answers which part lies under a point. The
 * PhotoCardGeometry constructor splits the card into an image area and a button row, then records
 * a rectangle for each part that is present. The order in which parts are recorded is also the
 * hit-test order, so moving a place() call can change what a click reaches. The free functions map
 * a part to its identifier, its tooltip and whether it is enabled, from the part and the card's
 * state alone.
 */
#include "widgets/review_grid/photo_card.h"

#include <QFontMetricsF>
#include <algorithm>

#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/file_format_label.h"
#include "widgets/review_grid/format_badge.h"

namespace tovrin::app {

PhotoCardOptions PhotoCardOptions::groupGrid() {
  PhotoCardOptions options;
  // Together with the 44-pixel button row this fills a card of cardHeight(210) = 254 pixels.
  options.imageHeight = 210;
  options.keepOnlyThis = true;
  return options;
}

QString photoCardPartName(PhotoCardPart part) {
  switch (part) {
    case PhotoCardPart::none:
      return {};
    case PhotoCardPart::checkbox:
      return QStringLiteral("photoCard.checkbox");
    case PhotoCardPart::keeperBadge:
      return QStringLiteral("photoCard.suggestedKeeper");
    case PhotoCardPart::qualityBadge:
      return QStringLiteral("photoCard.lowQuality");
    case PhotoCardPart::formatBadge:
      return QStringLiteral("photoCard.format");
    case PhotoCardPart::screenshotBadge:
      return QStringLiteral("photoCard.screenshot");
    case PhotoCardPart::open:
      return QStringLiteral("photoCard.open");
    case PhotoCardPart::keep:
      return QStringLiteral("photoCard.keep");
    case PhotoCardPart::delete_:
      return QStringLiteral("photoCard.delete");
    case PhotoCardPart::keepOnly:
      return QStringLiteral("photoCard.keepOnly");
  }
  // The switch has no default, so a compiler that checks enum switches can report a newly added
  // part. Only a value outside the enumerators gets here.
  return {};
}

QString photoCardTooltip(PhotoCardPart part, const PhotoCardState& state) {
  const auto texts = currentLocalizations().catalogue();
  const bool kept = state.decision == PhotoAction::keep;
  switch (part) {
    case PhotoCardPart::keeperBadge:
      return catalogueText(texts->photoCardSuggestedKeeper());
    case PhotoCardPart::qualityBadge:
      return catalogueText(texts->commonLowQuality());
    case PhotoCardPart::screenshotBadge:
      return catalogueText(texts->photoCardScreenshot());
    case PhotoCardPart::keep:
      return catalogueText(kept ? texts->photoCardUndoKeep() : texts->photoCardKeep());
    case PhotoCardPart::delete_:
      // Tested first because a kept photo has its delete button disabled, and the tooltip has to
      // match photoCardPartEnabled().
      if (kept) return catalogueText(texts->photoCardDeleteTooltipMarkedKeep());
      if (state.decision == PhotoAction::delete_) return catalogueText(texts->photoCardDeleteTooltipPendingUnlocked());
      return catalogueText(texts->photoCardDeleteTooltipMark());
    case PhotoCardPart::keepOnly:
      return catalogueText(texts->photoCardKeepOnlyThisTooltip());
    // The checkbox, the format badge and the image have no tooltip.
    default:
      return {};
  }
}

bool photoCardPartEnabled(PhotoCardPart part, const PhotoCardState& state) {
  return part != PhotoCardPart::delete_ || state.decision != PhotoAction::keep;
}

PhotoCardGeometry::PhotoCardGeometry(const QRectF& card, const bridge::PhotoDto& photo, const PhotoCardOptions& options,
                                     const PhotoCardState& state)
    : card_(card) {
  // A fixed height is capped at the card's own, so the image never reaches below the card. Without
  // one the image takes what the button row leaves: a 300-pixel card gets 256, and a card lower
  // than 44 gets 0 rather than a negative height.
  const qreal imageHeight = options.imageHeight ? std::min<qreal>(*options.imageHeight, card.height())
                                                : std::max<qreal>(0, card.height() - kButtonRowHeight);
  image_ = QRectF(card.left(), card.top(), card.width(), imageHeight);
  formatLabel_ = fileFormatLabel(QString::fromStdString(photo.path));
  // An empty label counts as none, so no blank badge is placed and formatLabel() agrees with the
  // parts.
  if (formatLabel_ && formatLabel_->isEmpty()) formatLabel_.reset();
  // From here on the order matters: the checkbox and the badges lie on top of the image, which
  // would take every hit if it were placed before them.
  if (state.showsCheckbox()) place(PhotoCardPart::checkbox, checkboxArea());
  placeBadges(photo, options, state);
  place(PhotoCardPart::open, image_);
  placeButtons(options);
}

QRectF PhotoCardGeometry::checkboxArea() const {
  return {image_.left() + kBadgeInset, image_.top() + kBadgeInset, kCheckboxChipSize, kCheckboxChipSize};
}

void PhotoCardGeometry::placeBadges(const bridge::PhotoDto& photo, const PhotoCardOptions& options,
                                    const PhotoCardState&) {
  const QRectF& area = image_;
  if (photo.isKeeper) {
    place(PhotoCardPart::keeperBadge,
          QRectF(area.right() - kBadgeInset - kBadgeSize, area.top() + kBadgeInset, kBadgeSize, kBadgeSize));
  }
  // The bottom-right row, laid from the right: the format badge, then the low-quality badge.
  qreal right = area.right() - kBadgeInset;
  const qreal bottom = area.bottom() - kBadgeInset;
  if (formatLabel_) {
    const qreal width = formatBadgeWidth(*formatLabel_, true);
    const qreal height = formatBadgeHeight(true);
    // The badge height may differ from kBadgeSize, so it is centred on the 22-pixel line that the
    // other bottom badges use.
    place(PhotoCardPart::formatBadge,
          QRectF(right - width, bottom - kBadgeSize + (kBadgeSize - height) / 2, width, height));
    // Moves the edge for the next badge. With the area's right edge at 200 and a label 30 wide,
    // the format badge spans 166 to 196 and the low-quality badge 140 to 162. Without a format
    // label the latter moves to the corner.
    right -= width + 4;
  }
  if (photo.isUnusable && !options.hideQualityBadge) {
    place(PhotoCardPart::qualityBadge, QRectF(right - kBadgeSize, bottom - kBadgeSize, kBadgeSize, kBadgeSize));
  }
  if (photo.isScreenshot && !options.hideScreenshotBadge) {
    place(PhotoCardPart::screenshotBadge,
          QRectF(area.left() + kBadgeInset, bottom - kBadgeSize, kBadgeSize, kBadgeSize));
  }
}

void PhotoCardGeometry::placeButtons(const PhotoCardOptions& options) {
  const std::vector<PhotoCardPart> buttons =
      options.keepOnlyThis ? std::vector{PhotoCardPart::keep, PhotoCardPart::delete_, PhotoCardPart::keepOnly}
                           : std::vector{PhotoCardPart::keep, PhotoCardPart::delete_};
  // The row is whatever the image left over, so its height is 0 when a fixed image height uses up
  // the whole card.
  const QRectF row(card_.left(), image_.bottom(), card_.width(), card_.bottom() - image_.bottom());
  // Spread evenly; scaled down when the card is too narrow for the buttons side by side.
  const qreal slot = row.width() / qreal(buttons.size());
  // Three buttons on a card 90 wide get slots of 30, so each shrinks from 36 to 30 and they are
  // centred at 15, 45 and 75.
  const qreal side = std::min({kButtonSize, slot, row.height()});
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const QPointF centre(row.left() + slot * (qreal(i) + 0.5), row.center().y());
    place(buttons[i], QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
  }
}

QRectF PhotoCardGeometry::rect(PhotoCardPart part) const {
  for (const Placed& placed : parts_) {
    if (placed.part == part) return placed.rect;
  }
  return {};
}

PhotoCardPart PhotoCardGeometry::partAt(const QPointF& point) const {
  // On a very small card a badge can reach past the card's edge, and this keeps that overhang from
  // being hit.
  if (!card_.contains(point)) return PhotoCardPart::none;
  for (const Placed& placed : parts_) {
    if (placed.rect.contains(point)) return placed.part;
  }
  return PhotoCardPart::none;
}

}  // namespace tovrin::app
