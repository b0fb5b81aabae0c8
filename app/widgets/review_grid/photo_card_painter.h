// Paints one photo card (photo_card.h) from its geometry and state: the frame with its mark's
// border and a cheap elevation, the thumbnail (cropped or whole, dimmed when kept, tinted red
// when marked delete), the checkbox chip, the badges and the action buttons. Decides nothing:
// every value comes from the grid. UI thread (fonts, icons).
#pragma once

#include <QImage>

#include "widgets/review_grid/photo_card.h"

class QPainter;

namespace tovrin::app {

// The card's picture: the decoded thumbnail, or null while it loads; `failed` when it cannot
// be loaded (a broken-image box is shown).
struct CardPicture {
  QImage image;
  bool failed = false;
};

void paintPhotoCard(QPainter& painter, const PhotoCardGeometry& geometry, const PhotoCardOptions& options,
                    const PhotoCardState& state, const CardPicture& picture,
                    PhotoCardPart hovered = PhotoCardPart::none);

// The keep, delete and keep-only-this buttons of one photo (an empty rectangle leaves a
// button out), as the cards and the exact-copy rows show them.
void paintPhotoActionButtons(QPainter& painter, const QRectF& keep, const QRectF& delete_, const QRectF& keepOnly,
                             std::optional<PhotoAction> decision, PhotoCardPart hovered);

// The picture inside `area`: whole (`contain`) or filling it and cropped; a broken-image box
// when it failed, the box alone while it loads. Shared by the cards and the exact groups.
void paintPicture(QPainter& painter, const QRectF& area, const CardPicture& picture, bool contain,
                  int brokenIconSize = 32);

}  // namespace tovrin::app
