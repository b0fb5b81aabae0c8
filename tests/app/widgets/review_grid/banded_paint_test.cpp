// Painting a band of rows at a time leaves the same pixels as one paint of the whole area: the
// cards' smoothly scaled thumbnails through their rounded frame at fractional places and on
// devices with a pixel ratio, the shadows' stretched edges, and the grid's scroll bar.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QWidget>

#include "widgets/review_grid/banded_paint.h"
#include "widgets/review_grid/banded_scroll_bar_style.h"

namespace tovrin::app {
namespace {

QImage canvas(QSize size, qreal ratio) {
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  return image;
}

// A picture with detail in every row, so a row painted twice, left out or sampled from
// elsewhere shows.
QImage stripes() {
  QImage image(97, 131, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(y * 37 % 256, x * 11 % 256, (x + y) * 5 % 256));
  }
  return image;
}

// `draw` a band at a time, or once as it is.
void paintAs(bool banded, QPainter& painter, const QRectF& area, const std::function<void()>& draw) {
  if (banded) {
    paintInBands(painter, area, draw);
  } else {
    draw();
  }
}

TEST(BandedPaint, ScaledPictureThroughRoundedClipIsTheSame) {
  struct Case {
    const char* name;
    qreal ratio;
    qreal offset;  // the painter's vertical translation, as a scrolled grid's
    QRectF area;
  };
  const Case cases[] = {
      {"whole pixels", 1, 0, QRectF(10, 12, 150, 220)},
      {"fractional place", 1, -37, QRectF(10.3, 50.6, 150.4, 217.7)},
      {"pixel ratio 2", 2, -11, QRectF(7.25, 20.5, 120.5, 160.25)},
      {"pixel ratio 1.5", 1.5, -3, QRectF(5.5, 9.7, 101.1, 150.9)},
      {"shorter than a band", 1, 0, QRectF(4.5, 4.5, 60, 17.2)},
  };
  const QImage picture = stripes();
  for (const Case& c : cases) {
    const auto paint = [&](bool banded) {
      QImage image = canvas(QSize(180, 260), c.ratio);
      QPainter painter(&image);
      painter.translate(0, c.offset);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      QPainterPath frame;
      frame.addRoundedRect(c.area.adjusted(0, 0, 0, 10), 12, 12);
      painter.setClipPath(frame);
      painter.setClipRect(c.area, Qt::IntersectClip);
      const auto draw = [&] { painter.drawImage(c.area, picture, QRectF(3.5, 2.25, 90, 120)); };
      paintAs(banded, painter, c.area, draw);
      return image;
    };
    EXPECT_EQ(paint(true), paint(false)) << c.name;
  }
}

TEST(BandedPaint, StretchedPixmapIsTheSame) {
  // The shadow's long edges: a strip stretched along the card without smoothing.
  QImage strip(6, 2, QImage::Format_ARGB32_Premultiplied);
  for (int x = 0; x < strip.width(); ++x) {
    for (int y = 0; y < strip.height(); ++y) strip.setPixel(x, y, qPremultiply(qRgba(0, 0, 0, 40 * x)));
  }
  const QPixmap pixmap = QPixmap::fromImage(strip);
  for (const qreal ratio : {1.0, 2.0}) {
    const auto paint = [&](bool banded) {
      QImage image = canvas(QSize(40, 300), ratio);
      QPainter painter(&image);
      painter.translate(0, -5);
      painter.setRenderHint(QPainter::Antialiasing);
      const QRectF target(3, 8, 6, 281);
      const auto draw = [&] { painter.drawPixmap(target, pixmap, QRectF(0, 0, 6, 2)); };
      paintAs(banded, painter, target, draw);
      return image;
    };
    EXPECT_EQ(paint(true), paint(false)) << "pixel ratio " << ratio;
  }
}

TEST(BandedPaint, ScrollBarLooksAsTheApplicationStylePaintsIt) {
  struct Case {
    const char* name;
    int value;
    int height;
    qreal ratio;
  };
  const Case cases[] = {
      {"top", 0, 700, 1}, {"middle", 5'000, 700, 1}, {"bottom", 10'000, 523, 1}, {"pixel ratio 2", 4'321, 611, 2}};
  for (const Case& c : cases) {
    const auto render = [&](bool banded) {
      QScrollBar bar(Qt::Vertical);
      if (banded) bar.setStyle(new BandedScrollBarStyle(&bar));
      bar.setRange(0, 10'000);
      bar.setPageStep(700);
      bar.setValue(c.value);
      bar.resize(bar.sizeHint().width(), c.height);
      // On a colour of its own: what the bar leaves uncovered shows.
      QImage image((bar.size() + QSize(6, 6)) * c.ratio, QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(c.ratio);
      image.fill(QColor(200, 30, 90));
      bar.render(&image, QPoint(3, 3));
      return image;
    };
    const QImage banded = render(true);
    EXPECT_EQ(banded, render(false)) << c.name;
    EXPECT_NE(banded.pixel(banded.width() / 2, banded.height() / 2), qRgb(200, 30, 90)) << c.name << ": painted";
  }
}

// A widget that paints a scaled picture over most of its height, a band at a time or at once,
// counting the bands.
class PictureWidget : public QWidget {
 public:
  PictureWidget(bool banded, const QImage& picture) : banded_(banded), picture_(picture) { resize(200, 300); }
  int bands = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(0, -13.5);  // as a scrolled grid
    const QRectF area(10.5, 20.25, 150, 270);
    paintAs(banded_, painter, area, [&] {
      ++bands;
      painter.drawImage(area, picture_, QRectF(3.5, 2.25, 90, 120));
    });
  }

 private:
  bool banded_;
  QImage picture_;
};

// While scrolling only a strip is painted: bands outside it are not painted at all, and what
// is painted matches one paint of the whole picture, on a device where the widget is not at
// the origin.
TEST(BandedPaint, OnlyTheBandsOfThePaintedRegionArePainted) {
  struct Case {
    const char* name;
    QRect strip;  // in the widget
    int mostBands;
  };
  const Case cases[] = {
      {"a strip in the middle", QRect(0, 100, 200, 40), 3},
      {"a strip at the top", QRect(0, 0, 200, 30), 2},
      {"a strip below the picture", QRect(0, 285, 200, 15), 0},
      {"the whole widget", QRect(0, 0, 200, 300), 12},
  };
  const QImage picture = stripes();
  for (const Case& c : cases) {
    const auto render = [&](bool banded, int* bands) {
      PictureWidget widget(banded, picture);
      QImage image = canvas(QSize(260, 360), 1);
      widget.render(&image, QPoint(30, 40), QRegion(c.strip));
      if (bands) *bands = widget.bands;
      return image;
    };
    int bands = 0;
    EXPECT_EQ(render(true, &bands), render(false, nullptr)) << c.name;
    EXPECT_LE(bands, c.mostBands) << c.name;
  }
}

}  // namespace
}  // namespace tovrin::app
