// The welcome scene painted at chosen moments, compared with committed pictures (see
// tests/support/golden_image.h for the tolerance). After changing the painting on purpose,
// look at the pictures in golden_failures/ and rewrite the goldens with
//   TOVRIN_UPDATE_GOLDENS=1 build/tests/app_widgets_tests --gtest_filter='KeeperSceneGolden*'
#include <gtest/gtest.h>

#include <QPainter>

#include "support/golden_image.h"
#include "widgets/keeper_welcome/keeper_scene_painter.h"

namespace tovrin::app {
namespace {

struct Shot {
  const char* name;  // file name of the golden, without ".png"
  double timeMs;
  QSize box;
  double pixelRatio;
};

QImage paintScene(const Shot& shot) {
  QImage image(shot.box * shot.pixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(shot.pixelRatio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  KeeperScenePainter(shot.timeMs).paint(painter, QRectF(QPointF(0, 0), QSizeF(shot.box)));
  return image;
}

TEST(KeeperSceneGolden, MatchesTheCommittedPictures) {
  const std::vector<Shot> shots{
      {"scene_0000", 0, {200, 200}, 1},
      {"scene_0330_pop_in_layers", 330, {200, 200}, 1},
      {"scene_0760_sweep", 760, {200, 200}, 1},
      {"scene_1100_ring_sparkles_no_bin", 1100, {200, 200}, 1},
      {"scene_1200_bin_rising", 1200, {200, 200}, 1},
      {"scene_1500_blurred_cards_flying", 1500, {200, 200}, 1},
      {"scene_2300", 2300, {200, 200}, 1},
      {"scene_2900", 2900, {200, 200}, 1},
      {"scene_3700", 3700, {200, 200}, 1},
      {"scene_1500_ratio2", 1500, {200, 200}, 2},
      {"scene_3700_ratio2", 3700, {200, 200}, 2},
      {"scene_1200_wide_box", 1200, {240, 160}, 1},
  };
  const QString folder = QStringLiteral(TOVRIN_SOURCE_DIR "/tests/app/widgets/keeper_scene_goldens/");
  for (const Shot& shot : shots) {
    const testing::GoldenResult result =
        testing::compareWithGolden(paintScene(shot), folder + QLatin1String(shot.name) + QStringLiteral(".png"));
    EXPECT_TRUE(result.matches) << shot.name << ": " << result.message.toStdString();
  }
}

}  // namespace
}  // namespace tovrin::app
