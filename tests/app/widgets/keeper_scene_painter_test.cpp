// Painting the welcome scene into images: where it goes in its box, pixels that must be there
// at known times, frames that must be alike, and the layers it paints through.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include "widgets/keeper_welcome/keeper_scene_painter.h"

namespace tovrin::app {
namespace {

// Paints single frames of the welcome scene into memory images and inspects the pixels or the
// painter afterwards. Most tests go through one helper that builds a fresh image for a time, a box
// and a pixel ratio; the others keep hold of the painter because they check what a paint call
// leaves behind. Colours are compared with a small tolerance, while frames that should be the same
// are compared pixel for pixel. The last test paints into an SVG generator instead and searches
// its text.
constexpr QRgb kSentinel = 0xFF123456;

// The image has box * pixelRatio physical pixels, but the scene is painted in logical units, so
// the same box gives the same picture at a finer resolution. The default background 0 is fully
// transparent.
QImage painted(double timeMs, QSize box, double pixelRatio = 1, QRgb background = 0) {
  QImage image(box * pixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(pixelRatio);
  image.fill(background);
  QPainter painter(&image);
  KeeperScenePainter(timeMs).paint(painter, QRectF(QPointF(0, 0), QSizeF(box)));
  return image;
}

// True when every channel of `actual` lies within `tolerance` of `expected`.
bool near(QRgb actual, QRgb expected, int tolerance = 3) {
  // Alpha counts as well, so a transparent pixel never passes for an opaque one of the same
  // colour.
  return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
         std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
         std::abs(qBlue(actual) - qBlue(expected)) <= tolerance &&
         std::abs(qAlpha(actual) - qAlpha(expected)) <= tolerance;
}

TEST(KeeperScenePainter, BoxWithoutAreaPaintsNothing) {
  for (const QSize box : {QSize(0, 200), QSize(200, 0), QSize(0, 0)}) {
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(kSentinel);
    QPainter painter(&image);
    // At 1500 the scene has plenty to draw, so an unchanged image must come from the empty box and
    // not from an empty moment.
    KeeperScenePainter(1500).paint(painter, QRectF(QPointF(10, 10), QSizeF(box)));
    painter.end();
    QImage untouched(200, 200, QImage::Format_ARGB32_Premultiplied);
    untouched.fill(kSentinel);
    EXPECT_EQ(image, untouched) << box.width() << "x" << box.height();
  }
}

TEST(KeeperScenePainter, KnownPixelsAtKnownTimes) {
  struct Case {
    const char* name;
    double timeMs;
    QPoint pixel;  // in a 200 x 200 box
    QRgb expected;
  };
  const std::vector<Case> cases{
      {"before any card, the backdrop's top is its light colour", 0, {100, 0}, 0xFF5EC4C1},
      {"and its bottom the darker one", 0, {100, 199}, 0xFF2E9FA1},
      {"the backdrop fills its corners until it shrinks", 0, {0, 0}, 0xFF5EC4C1},
      {"a card's body has its colour once popped in", 1000, {48, 14}, 0xFF16616A},
      {"the finished logo leaves the box's corners empty", 3700, {2, 2}, 0x00000000},
      {"and below the logo square", 3700, {100, 160}, 0x00000000},
      {"the grown keeper is dark", 3700, {108, 62}, 0xFF0E2E3C},
  };
  for (const Case& c : cases) {
    const QRgb actual = painted(c.timeMs, {200, 200}).pixel(c.pixel);
    EXPECT_TRUE(near(actual, c.expected)) << c.name << ": got " << std::hex << actual;
  }
}

TEST(KeeperScenePainter, CentresTheSquareSceneInAWideBox) {
  // The square's side is the box's height, 160, and its left edge is (240 - 160) / 2 = 40. It
  // covers x from 40 to 199, so 39 and 200 lie just outside, and 41 and 198 just inside.
  const QImage image = painted(0, {240, 160});
  EXPECT_EQ(image.pixel(39, 80), 0u) << "left of the centred square";
  EXPECT_EQ(image.pixel(200, 80), 0u) << "right of the centred square";
  EXPECT_TRUE(near(image.pixel(41, 0), 0xFF5EC4C1));
  EXPECT_TRUE(near(image.pixel(198, 159), 0xFF2E9FA1));
}

TEST(KeeperScenePainter, SettledLogoFramesAreAlike) {
  EXPECT_EQ(painted(3350, {200, 200}), painted(3700, {200, 200}));
  EXPECT_EQ(painted(3350, {200, 200}, 2), painted(3700, {200, 200}, 2));
  // Shows that the equalities above mean something: 10 ms earlier the picture still differs.
  EXPECT_NE(painted(3340, {200, 200}), painted(3700, {200, 200})) << "still shrinking just before";
}

TEST(KeeperScenePainter, AFrameDoesNotDependOnTheFramesBefore) {
  for (const double earlier : {0.0, 1500.0, 3700.0}) {
    for (const double later : {330.0, 1200.0, 2300.0}) {
      QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      KeeperScenePainter(earlier).paint(painter, QRectF(0, 0, 200, 200));
      // Wipes the first frame's pixels but keeps the same painter, so a difference in the end can
      // only come from state that the first paint left behind. The pairs also run backwards in
      // time, such as 330 after 3700.
      image.fill(Qt::transparent);
      KeeperScenePainter(later).paint(painter, QRectF(0, 0, 200, 200));
      painter.end();
      EXPECT_EQ(image, painted(later, {200, 200})) << later << " after " << earlier;
    }
  }
}

TEST(KeeperScenePainter, RepaintsWhenTheTimeDiffers) {
  EXPECT_FALSE(KeeperScenePainter(1200).shouldRepaint(KeeperScenePainter(1200)));
  EXPECT_TRUE(KeeperScenePainter(1200).shouldRepaint(KeeperScenePainter(1201)));
}

TEST(KeeperScenePainter, LeavesThePainterAsItFoundIt) {
  QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  // The transform and opacity differ from a new painter's defaults; otherwise a paint that merely
  // reset them would pass. Antialiasing is off in a new painter, so it must be off again
  // afterwards.
  painter.translate(5, 7);
  painter.setOpacity(0.5);
  const QTransform before = painter.transform();
  KeeperScenePainter(1500).paint(painter, QRectF(0, 0, 80, 80));
  EXPECT_EQ(painter.transform(), before);
  EXPECT_EQ(painter.opacity(), 0.5);
  EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
}

TEST(KeeperScenePainter, VectorOutputHasNoEmbeddedPictures) {
  QBuffer svg;
  svg.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&svg);
  generator.setSize(QSize(100, 100));
  generator.setViewBox(QRectF(0, 0, 100, 100));
  {
    // The inner scope ends the painter before the buffer is read, because the generator writes out
    // its document when painting ends.
    QPainter painter(&generator);
    KeeperScenePainter(KeeperScenePainter::kEndMs).paint(painter, QRectF(0, 0, 100, 100));
  }
  // A layer painted through an offscreen image would end up as an <image> element, so the final
  // frame has to consist of vector paths alone.
  EXPECT_GT(svg.data().count("<path"), 5);
  EXPECT_EQ(svg.data().count("<image"), 0);
}

}  // namespace
}  // namespace tovrin::app
