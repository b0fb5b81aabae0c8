// The offscreen layers of the welcome scene: soft clip edges, group opacity, the blur, and
// layers on devices with a pixel ratio.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "widgets/keeper_welcome/gaussian_blur.h"
#include "widgets/keeper_welcome/paint_layer.h"

namespace tovrin::app::keeper_scene {
namespace {

// Tests the two building blocks below the scene painter: drawing through an offscreen layer, and
// blurring an image. The layer tests paint into a transparent image, or into a child widget, and
// read single pixels to see what was let through and where it landed. The blur tests work on the
// image directly and check weight, symmetry and valid colours. Images are sized in logical units
// and multiplied by the pixel ratio, so reading a pixel at a ratio other than 1 needs the same
// factor.
QImage blank(int side, double ratio = 1) {
  QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  return image;
}

// Fills far beyond the bounds used here, so where the red stops is decided by the layer and not by
// the shape.
void fillRed(QPainter& painter) { painter.fillRect(QRectF(-1000, -1000, 3000, 3000), Qt::red); }

TEST(PaintLayer, ClipKeepsOnlyTheInsideWithSoftEdges) {
  QImage image = blank(40);
  QPainter painter(&image);
  QPainterPath circle;
  // The radius of 10.5 puts the edge at x = 9.5 and 30.5, in the middle of a pixel, so row 20 must
  // hold partly covered pixels.
  circle.addEllipse(QPointF(20, 20), 10.5, 10.5);
  paintInLayer(painter, QRectF(0, 0, 40, 40), {.clip = circle}, fillRed);
  painter.end();
  EXPECT_EQ(qAlpha(image.pixel(20, 20)), 255) << "inside";
  EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0) << "outside";
  bool partial = false;
  for (int x = 0; x < 40; ++x) partial |= qAlpha(image.pixel(x, 20)) > 0 && qAlpha(image.pixel(x, 20)) < 255;
  EXPECT_TRUE(partial) << "the edge is anti-aliased";
}

TEST(PaintLayer, OpacityAppliesToTheGroupNotEachShape) {
  QImage image = blank(20);
  QPainter painter(&image);
  // Half of 255 is about 128. Were the opacity applied to each fill, the blue would cover the red
  // only by half, leaving red visible and an alpha of about 191.
  paintInLayer(painter, QRectF(0, 0, 20, 20), {.opacity = 0.5}, [](QPainter& layer) {
    layer.fillRect(QRectF(0, 0, 20, 20), Qt::red);
    layer.fillRect(QRectF(0, 0, 20, 20), Qt::blue);  // hides the red entirely inside the layer
  });
  painter.end();
  const QRgb pixel = image.pixel(10, 10);
  EXPECT_NEAR(qAlpha(pixel), 128, 1);
  EXPECT_EQ(qRed(pixel), 0) << "no red shows through a group";
}

TEST(PaintLayer, KeepsOnlyItsBoundsAndFollowsThePixelRatio) {
  for (const double ratio : {1.0, 2.0}) {
    QImage image = blank(40, ratio);
    QPainter painter(&image);
    // Moves the layer to logical 10 to 20. The pixel at (5, 5) would turn red if the layer ignored
    // the painter's transform.
    painter.translate(10, 10);
    paintInLayer(painter, QRectF(0, 0, 10, 10), {.opacity = 0.999}, fillRed);
    painter.end();
    // Logical (15, 15) is inside, (25, 15) outside the layer's bounds.
    EXPECT_GT(qAlpha(image.pixel(QPoint(15, 15) * ratio)), 250) << "ratio " << ratio;
    EXPECT_EQ(qAlpha(image.pixel(QPoint(25, 15) * ratio)), 0) << "ratio " << ratio;
    EXPECT_EQ(qAlpha(image.pixel(QPoint(5, 5) * ratio)), 0) << "ratio " << ratio;
  }
}

// A widget paints into its window's buffer at its own offset; the layer must land there.
class LayeredSquare : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paintInLayer(painter, QRectF(0, 0, 10, 10), {.opacity = 0.999}, fillRed);
  }
};

TEST(PaintLayer, LandsWhereAChildWidgetIs) {
  QWidget window;
  window.resize(60, 60);
  auto* child = new LayeredSquare(&window);
  child->setGeometry(30, 20, 20, 20);
  // grab() renders the window with its children without showing it. The child stands at (30, 20),
  // so its red square covers x 30 to 40 and y 20 to 30.
  const QImage grabbed = window.grab().toImage();
  EXPECT_GT(qRed(grabbed.pixel(35, 25)), 250);
  EXPECT_NE(grabbed.pixel(5, 5), grabbed.pixel(35, 25)) << "not at the window's corner";
}

TEST(GaussianBlur, SpreadsASinglePointSymmetricallyAndKeepsItsWeight) {
  QImage image = blank(21);
  image.setPixel(10, 10, qRgba(255, 255, 255, 255));
  // Sigma 2 makes 3 sigma equal to 6 pixels, so the point at x = 10 must not reach x = 0.
  gaussianBlur(image, 2);
  int total = 0;
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 21; ++x) total += qAlpha(image.pixel(x, y));
  }
  EXPECT_NEAR(total, 255, 30) << "the kernel is normalised (up to rounding of each pixel)";
  EXPECT_EQ(image.pixel(7, 10), image.pixel(13, 10));
  EXPECT_EQ(image.pixel(10, 7), image.pixel(10, 13));
  EXPECT_GT(qAlpha(image.pixel(10, 10)), qAlpha(image.pixel(11, 10)));
  EXPECT_EQ(qAlpha(image.pixel(0, 10)), 0) << "beyond 3 sigma";
}

TEST(GaussianBlur, FlatAreasStayFlatAndPremultipliedStaysValid) {
  QImage image = blank(30);
  // The values are stored as premultiplied, which is valid because 40, 80 and 120 do not exceed
  // the alpha of 200. Blue is the largest channel, so checking it at the edge covers the others.
  image.fill(qRgba(40, 80, 120, 200));
  gaussianBlur(image, 1.5);
  // The centre is 15 pixels from the border, beyond 3 sigma = 4.5, so the transparent outside has
  // no influence on it.
  EXPECT_EQ(image.pixel(15, 15), qRgba(40, 80, 120, 200)) << "an even area keeps its colour";
  for (int x = 0; x < 30; ++x) {
    const QRgb edge = image.pixel(x, 0);
    EXPECT_LE(qBlue(edge), qAlpha(edge)) << "premultiplied colour never exceeds alpha";
  }
  QImage untouched = blank(10);
  untouched.setPixel(5, 5, 0xFFFFFFFF);
  const QImage before = untouched;
  gaussianBlur(untouched, 0);
  EXPECT_EQ(untouched, before) << "sigma 0 changes nothing";
}

}  // namespace
}  // namespace tovrin::app::keeper_scene
