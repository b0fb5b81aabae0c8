// The application icon is the welcome scene's last frame inside its logo square: the scene
// view lays the icon over the painted logo from 3350 ms on and flies it into the title bar,
// so any difference would show as a jump. (tools/app_icon writes the icon from the painter.)
#include <gtest/gtest.h>

#include <QPainter>
#include <QSvgRenderer>

#include "support/golden_image.h"
#include "theme/brand_assets.h"
#include "widgets/keeper_welcome/keeper_scene_painter.h"

namespace tovrin::app {
namespace {

QImage transparentImage(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

TEST(AppIcon, IsTheSceneSettledIntoItsLogoSquare) {
  QSvgRenderer icon(brandAssetResource(BrandAsset::appIcon));
  ASSERT_TRUE(icon.isValid());
  for (const int side : {100, 240}) {
    QImage scene = transparentImage(side);
    QImage overlay = transparentImage(side);
    {
      QPainter painter(&scene);
      KeeperScenePainter(KeeperScenePainter::kLogoSettledMs).paint(painter, QRectF(0, 0, side, side));
    }
    {
      QPainter painter(&overlay);
      painter.setRenderHint(QPainter::Antialiasing);
      icon.render(&painter, QRectF(0.27 * side, 0.188422 * side, 0.46 * side, 0.46 * side));
    }
    // Anti-aliased edges may differ a little; shapes, colours and places may not.
    const qsizetype differing = testing::countDifferingPixels(scene, overlay, 24);
    EXPECT_LE(differing, side * side / 200) << "side " << side;
  }
}

}  // namespace
}  // namespace tovrin::app
