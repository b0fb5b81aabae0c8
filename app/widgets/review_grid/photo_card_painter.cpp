/*
 * Draws one card in layers, from the shadow through the picture, chip, badges and buttons to the
 * border. Positions come from PhotoCardGeometry, where a part that is not shown has an empty
 * rectangle, and the helpers here return early on such a rectangle. That lets paintPhotoCard()
 * call them without asking which parts exist. Nested save and restore pairs limit the clips and
 * the opacity to the layers that need them, so the order of the calls must be kept. The button and
 * picture painters can also be used outside a card.
 */
#include "widgets/review_grid/photo_card_painter.h"

#include <QPainter>
#include <QPainterPath>

#include "theme/theme.h"
#include "widgets/review_grid/banded_paint.h"
#include "widgets/review_grid/card_colors.h"
#include "widgets/review_grid/card_icons.h"
#include "widgets/review_grid/card_shadow.h"
#include "widgets/review_grid/format_badge.h"

namespace tovrin::app {

namespace {

constexpr int kButtonIconSize = 20;
constexpr int kBadgeIconSize = 14;

// Returns the border's colour and sets `width` as a second result. The selection wins over a
// decision, so a selected photo that is also marked delete gets the primary colour. Marked or
// selected cards get 2 pixels and plain ones 1.
QColor borderColour(const PhotoCardState& state, qreal& width) {
  width = 2;
  if (state.selected) return Theme::instance().color(ColorRole::primary);
  if (state.decision == PhotoAction::keep) return card_colors::keepGreen();
  if (state.decision == PhotoAction::delete_) return card_colors::redAccent();
  width = 1;
  return Theme::instance().color(ColorRole::outlineVariant);
}

void paintBadge(QPainter& painter, const QRectF& rect, const QColor& colour, QStringView icon) {
  // Without this test a missing badge would still get its icon drawn, since the pixmap is placed
  // around the centre of the rectangle whatever its size.
  if (rect.isEmpty()) return;
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(rect);
  const QPixmap glyph = cardIcon(icon, kBadgeIconSize, Qt::white);
  painter.drawPixmap(QPointF(rect.center().x() - kBadgeIconSize / 2.0, rect.center().y() - kBadgeIconSize / 2.0),
                     glyph);
}

void paintCheckboxChipOpaque(QPainter& painter, const QRectF& rect, bool ticked) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 115));  // black at 45 %
  painter.drawEllipse(rect);
  // The box stays 16 pixels wide whatever the size of the chip, and the tick's offsets below are
  // measured from its edges.
  const QRectF box(rect.center().x() - 8, rect.center().y() - 8, 16, 16);
  QColor border(Qt::white);
  border.setAlphaF(0.7);
  painter.setPen(QPen(border, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(box, 2, 2);
  if (!ticked) return;
  QPainterPath tick;
  tick.moveTo(box.left() + 3.5, box.center().y());
  tick.lineTo(box.left() + 6.5, box.bottom() - 4);
  tick.lineTo(box.right() - 3, box.top() + 4);
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(tick);
}

// The chip at `opacity` as it fades in or out.
void paintCheckboxChip(QPainter& painter, const QRectF& rect, bool ticked, qreal opacity) {
  if (rect.isEmpty() || opacity <= 0) return;
  painter.save();
  // Multiplied, not set, so that a chip inside an already translucent painting fades along with
  // it. The restore below brings back the former value.
  painter.setOpacity(painter.opacity() * opacity);
  paintCheckboxChipOpaque(painter, rect, ticked);
  painter.restore();
}

void paintButton(QPainter& painter, const QRectF& rect, QStringView icon, const QColor& colour, bool hovered) {
  if (rect.isEmpty()) return;
  if (hovered) {
    QColor glow = colour;
    // Alpha 28 of 255 is about 11 %, a faint disc in the button's own colour behind the icon.
    glow.setAlpha(28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(rect);
  }
  // The icon shrinks only when the button is lower than 20 pixels: a 30-pixel button keeps a
  // 20-pixel icon, a 16-pixel one gets 16.
  const int size = std::min<int>(kButtonIconSize, int(rect.height()));
  painter.drawPixmap(QPointF(rect.center().x() - size / 2.0, rect.center().y() - size / 2.0),
                     cardIcon(icon, size, colour));
}

}  // namespace

void paintPhotoActionButtons(QPainter& painter, const QRectF& keep, const QRectF& delete_, const QRectF& keepOnly,
                             std::optional<PhotoAction> decision, PhotoCardPart hovered) {
  const bool kept = decision == PhotoAction::keep;
  const bool deleted = decision == PhotoAction::delete_;
  paintButton(painter, keep, kept ? u"check_circle" : u"check_circle_outline", card_colors::keepGreen(),
              hovered == PhotoCardPart::keep);
  // While the photo is marked keep, delete is grey and shows no hover glow, matching
  // photoCardPartEnabled().
  paintButton(painter, delete_, deleted ? u"delete" : u"delete_outline",
              kept ? card_colors::disabledGrey() : card_colors::redAccent(),
              hovered == PhotoCardPart::delete_ && !kept);
  paintButton(painter, keepOnly, u"done_all", card_colors::blueGrey(), hovered == PhotoCardPart::keepOnly);
}

void paintPicture(QPainter& painter, const QRectF& area, const CardPicture& picture, bool contain, int brokenIconSize) {
  const Theme& theme = Theme::instance();
  // This early return also guards the divisions below, because an image that is not null has a
  // width and height above 0.
  if (picture.image.isNull()) {
    painter.fillRect(area, theme.color(ColorRole::surfaceContainerHighest));
    if (picture.failed) {
      const QPixmap glyph = cardIcon(u"broken_image", brokenIconSize, theme.color(ColorRole::onSurfaceVariant));
      painter.drawPixmap(QPointF(area.center().x() - brokenIconSize / 2.0, area.center().y() - brokenIconSize / 2.0),
                         glyph);
    }
    return;
  }
  const QSizeF source = picture.image.size();
  QRectF target = area;
  QRectF from(QPointF(0, 0), source);
  // For a 400 by 300 image in a 200 by 200 area the two ratios are 0.5 and 0.67. The smaller one
  // shows the whole image, the larger one leaves no part of the area bare.
  const qreal scaleToFit = std::min(area.width() / source.width(), area.height() / source.height());
  const qreal scaleToFill = std::max(area.width() / source.width(), area.height() / source.height());
  if (contain) {
    // In that example the image is drawn 200 by 150, with 25 pixels free above and below.
    const QSizeF shown = source * scaleToFit;
    target = QRectF(area.center().x() - shown.width() / 2, area.center().y() - shown.height() / 2, shown.width(),
                    shown.height());
  } else {
    // Cropping keeps the target and narrows the source instead: 200 / 0.67 takes the middle 300 by
    // 300 pixels, starting at x = 50.
    const QSizeF taken(area.width() / scaleToFill, area.height() / scaleToFill);
    from = QRectF((source.width() - taken.width()) / 2, (source.height() - taken.height()) / 2, taken.width(),
                  taken.height());
  }
  paintInBands(painter, target, [&] { painter.drawImage(target, picture.image, from); });
}

void paintPhotoCard(QPainter& painter, const PhotoCardGeometry& geometry, const PhotoCardOptions& options,
                    const PhotoCardState& state, const CardPicture& picture, PhotoCardPart hovered) {
  const Theme& theme = Theme::instance();
  const QRectF card = geometry.card();
  const qreal radius = PhotoCardGeometry::kCornerRadius;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Drawn before the clip is set, which would cut off whatever falls outside the card. A selected
  // card is raised from 1 to 4.
  paintCardShadow(painter, card, radius, state.selected ? 4 : 1, theme.color(ColorRole::shadow));

  QPainterPath frame;
  frame.addRoundedRect(card, radius, radius);
  painter.save();
  painter.setClipPath(frame);
  painter.fillRect(card, theme.color(ColorRole::surfaceContainerLow));

  painter.save();
  // Intersecting keeps the rounded corners of the frame; replacing the clip would let the picture
  // fill the top corners.
  painter.setClipRect(geometry.image(), Qt::IntersectClip);
  // The picture blends with the card's background painted above, so it looks faded.
  if (state.decision == PhotoAction::keep) painter.setOpacity(0.55);
  paintPicture(painter, geometry.image(), picture, options.showsWholePhoto());
  // Ends the dimming for what follows in this layer. A decision holds one mark, so a picture is
  // never both dimmed and tinted.
  painter.setOpacity(1.0);
  if (state.decision == PhotoAction::delete_) painter.fillRect(geometry.image(), QColor(255, 0, 0, 50));
  painter.restore();

  // Uses checkboxArea() and not the checkbox part, which is absent as soon as the chip stops being
  // shown, while the chip may still be fading out.
  paintCheckboxChip(painter, geometry.checkboxArea(), state.selected, state.shownCheckboxOpacity());
  paintBadge(painter, geometry.rect(PhotoCardPart::keeperBadge), card_colors::amber(), u"star");
  paintBadge(painter, geometry.rect(PhotoCardPart::qualityBadge), card_colors::redAccent(), u"blur_on");
  paintBadge(painter, geometry.rect(PhotoCardPart::screenshotBadge), card_colors::blueGrey(), u"screenshot");
  if (geometry.formatLabel()) {
    paintFormatBadge(painter, geometry.rect(PhotoCardPart::formatBadge), *geometry.formatLabel(), true);
  }
  paintPhotoActionButtons(painter, geometry.rect(PhotoCardPart::keep), geometry.rect(PhotoCardPart::delete_),
                          geometry.rect(PhotoCardPart::keepOnly), state.decision, hovered);
  // Drops the frame clip before the border is drawn, so the clip does not cut into the stroke.
  painter.restore();

  qreal width = 1;
  const QColor border = borderColour(state, width);
  painter.setPen(QPen(border, width));
  painter.setBrush(Qt::NoBrush);
  // A stroke is centred on its path, so the path moves in by half the pen width. A 2-pixel border
  // moves in by 1 and stays inside the card.
  painter.drawRoundedRect(card.adjusted(width / 2, width / 2, -width / 2, -width / 2), radius, radius);
  painter.restore();
}

}  // namespace tovrin::app
