// A card's picture by its mark: a kept photo shows at full strength like an undecided one (it
// must not look disabled), a photo marked delete under its red tint.
#include "widgets/review_grid/photo_card_painter.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace tovrin::app {
namespace {

constexpr QRgb kPhotoColour = qRgb(40, 110, 190);

QColor middleOfImage(std::optional<PhotoAction> decision) {
  bridge::PhotoDto photo;
  photo.path = "/photos/IMG_0001";  // no extension: no format badge over the middle
  const PhotoCardOptions options;
  const PhotoCardState state{.decision = decision};
  const PhotoCardGeometry geometry(QRectF(0, 0, 200, 244), photo, options, state);
  QImage picture(160, 120, QImage::Format_RGB32);
  picture.fill(kPhotoColour);
  QImage canvas(200, 244, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  paintPhotoCard(painter, geometry, options, state, CardPicture{.image = picture});
  painter.end();
  const QPoint middle = geometry.image().center().toPoint();
  return canvas.pixelColor(middle);
}

TEST(PhotoCardPainterTest, AKeptPhotoShowsAsStrongAsAnUndecidedOneAndADeletedOneIsTinted) {
  const struct {
    std::optional<PhotoAction> decision;
    QColor expected;
  } cases[] = {
      {std::nullopt, QColor(kPhotoColour)},
      {PhotoAction::keep, QColor(kPhotoColour)},
      // Red at alpha 50 of 255 over the photo.
      {PhotoAction::delete_, QColor(40 + (255 - 40) * 50 / 255, 110 - 110 * 50 / 255, 190 - 190 * 50 / 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.decision ? static_cast<int>(*c.decision) : -1);
    const QColor shown = middleOfImage(c.decision);
    EXPECT_NEAR(shown.red(), c.expected.red(), 2);
    EXPECT_NEAR(shown.green(), c.expected.green(), 2);
    EXPECT_NEAR(shown.blue(), c.expected.blue(), 2);
  }
}

}  // namespace
}  // namespace tovrin::app
