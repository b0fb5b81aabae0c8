/*
 * Paints sample photos with QPainter, writes them to disk, and waits on the event loop until
 * pictures have arrived on screen. drawPhoto picks a scene painter by subject, cuts the wanted
 * frame out of a wider scene and blurs it on request. The scene painters place their shapes mostly
 * by fractions of the size they get, and take their variety from arithmetic on the variant, not
 * from random numbers. The target folder has to exist before a photo is saved, which homeFolder
 * sees to, and the waits belong after the views are shown.
 */
#include "tools/screenshots/drawn_photos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include "widgets/review_grid/image_loader.h"

namespace tovrin::tools {

namespace {

// Steps the hue by 47 degrees per variant and wraps at 360: variant 4 with shift 190 gives 188 +
// 190 = 378, so hue 18. Variants count from 0, since a negative sum would leave a negative
// remainder, which is no hue.
QColor hued(int variant, int shift, int saturation, int value) {
  return QColor::fromHsv((variant * 47 + shift) % 360, saturation, value);
}

void paintSky(QPainter& painter, const QRectF& area, const QColor& top) {
  QLinearGradient gradient(area.topLeft(), area.bottomLeft());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, top.lighter(125));
  painter.fillRect(area, gradient);
}

void paintHills(QPainter& painter, QSizeF size, int variant) {
  paintSky(painter, QRectF(QPointF(0, 0), size), hued(variant, 190, 90, 220));
  painter.setBrush(QColor(255, 236, 160));
  painter.drawEllipse(QPointF(size.width() * 0.75, size.height() * 0.25), size.height() * 0.1, size.height() * 0.1);
  painter.setBrush(hued(variant, 100, 150, 120));
  // Centred below the bottom edge so that only its cap shows: 1.05 - 0.45 puts the top at 0.6 of
  // the height. The next hill peaks at 0.7 and is painted later, so it stands in front.
  painter.drawEllipse(QPointF(size.width() * 0.3, size.height() * 1.05), size.width() * 0.65, size.height() * 0.45);
  painter.setBrush(hued(variant, 120, 170, 95));
  painter.drawEllipse(QPointF(size.width() * 0.85, size.height() * 1.1), size.width() * 0.5, size.height() * 0.4);
}

void paintBeach(QPainter& painter, QSizeF size, int variant) {
  const double w = size.width();
  const double h = size.height();
  paintSky(painter, QRectF(0, 0, w, h * 0.45), QColor(120, 185, 235));
  painter.fillRect(QRectF(0, h * 0.45, w, h * 0.25), hued(variant, 180, 160, 190));
  painter.fillRect(QRectF(0, h * 0.7, w, h * 0.3), QColor(236, 214, 160));
  const QPointF pole(w * (0.3 + 0.08 * (variant % 4)), h * 0.9);
  painter.setPen(QPen(QColor(90, 70, 50), 3));
  painter.drawLine(pole, pole - QPointF(0, h * 0.32));
  // Without this the canopy would be outlined with the pole's brown pen.
  painter.setPen(Qt::NoPen);
  painter.setBrush(hued(variant, 0, 200, 230));
  // QPainter counts angles in sixteenths of a degree, so 180 * 16 is a half turn and fills the
  // upper half of the rectangle, covering the pole's tip.
  painter.drawPie(QRectF(pole.x() - w * 0.14, pole.y() - h * 0.42, w * 0.28, h * 0.22), 0, 180 * 16);
}

void paintCity(QPainter& painter, QSizeF size, int variant) {
  const double w = size.width();
  const double h = size.height();
  paintSky(painter, QRectF(0, 0, w, h), hued(variant, 230, 120, 110));
  for (int tower = 0; tower < 7; ++tower) {
    const double left = w * tower / 7.0;
    // At variant 0 the remainders run 5, 4, 3, 2, 1 after the first tower's 0, so neighbours
    // differ in height. Tops stay between 0.25 and 0.65 of the height.
    const double top = h * (0.25 + 0.08 * ((tower * 5 + variant) % 6));
    painter.setBrush(QColor(40 + tower * 6, 44 + tower * 4, 60));
    painter.drawRect(QRectF(left + 2, top, w / 7.0 - 4, h - top));
    painter.setBrush(QColor(255, 214, 120));
    for (double y = top + 8; y < h - 8; y += 16) {
      for (double x = left + 8; x < left + w / 7.0 - 10; x += 12) {
        // A step of 12 in x adds 3 to the quotient, so a floor is lit or dark as a whole; a step
        // of 16 in y adds 4, so one floor in three is lit. For tower 0, variant 0 and height 300,
        // the sums 91, 107 and 123 give 22, 26 and 30, and only the third is lit.
        if ((int(x + y) / 4 + tower + variant) % 3 == 0) painter.drawRect(QRectF(x, y, 5, 7));
      }
    }
  }
}

void paintFlowers(QPainter& painter, QSizeF size, int variant) {
  const double w = size.width();
  const double h = size.height();
  paintSky(painter, QRectF(0, 0, w, h * 0.35), QColor(170, 210, 240));
  painter.fillRect(QRectF(0, h * 0.35, w, h * 0.65), hued(variant, 95, 140, 150));
  for (int n = 0; n < 14; ++n) {
    // 37 and 53 share no factor with 100, so the 14 blossoms get distinct columns and heights.
    // Blossom 3 at variant 2 has 133 % 100 = 33 and 159 % 100 = 59, which puts it at 0.33 of the
    // width and 0.745 of the height.
    const QPointF centre(w * ((n * 37 + variant * 11) % 100) / 100.0, h * (0.45 + 0.5 * ((n * 53) % 100) / 100.0));
    const double r = h * 0.05;
    painter.setBrush(hued(variant + n, 300, 150, 245));
    for (int petal = 0; petal < 5; ++petal) {
      const double angle = petal * 2 * M_PI / 5;
      painter.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * r, r * 0.7, r * 0.7);
    }
    painter.setBrush(QColor(250, 210, 60));
    painter.drawEllipse(centre, r * 0.5, r * 0.5);
  }
}

void paintPortrait(QPainter& painter, QSizeF size, int variant) {
  const double w = size.width();
  const double h = size.height();
  painter.fillRect(QRectF(0, 0, w, h), hued(variant, 30, 60, 200));
  painter.setBrush(hued(variant, 210, 120, 110));
  painter.drawEllipse(QPointF(w * 0.5, h * 1.05), w * 0.36, h * 0.35);
  painter.setBrush(QColor(224, 178, 140));
  painter.drawEllipse(QPointF(w * 0.5, h * 0.45), h * 0.17, h * 0.21);
  painter.setBrush(QColor(70, 45, 30));
  QPainterPath hair;
  hair.addEllipse(QPointF(w * 0.5, h * 0.36), h * 0.19, h * 0.14);
  painter.drawPath(hair);
}

void paintScreenshot(QPainter& painter, QSizeF size, int variant) {
  const double w = size.width();
  const double h = size.height();
  painter.fillRect(QRectF(0, 0, w, h), QColor(248, 248, 250));
  painter.fillRect(QRectF(0, 0, w, h * 0.08), hued(variant, 210, 160, 200));
  painter.setBrush(QColor(60, 60, 70));
  painter.drawRoundedRect(QRectF(w * 0.08, h * 0.13, w * 0.6, h * 0.05), 3, 3);
  for (int line = 0; line < 9; ++line) {
    const double y = h * (0.25 + line * 0.075);
    painter.setBrush(hued(variant + line, 200, 40, 215));
    painter.drawEllipse(QRectF(w * 0.08, y, h * 0.05, h * 0.05));
    painter.setBrush(QColor(170, 170, 180));
    painter.drawRoundedRect(
        QRectF(w * 0.08 + h * 0.08, y + h * 0.012, w * (0.4 + 0.1 * ((line + variant) % 4)), h * 0.025), 2, 2);
  }
}

}  // namespace

QDir homeFolder(const QString& relative) {
  QDir home = QDir::home();
  home.mkpath(relative);
  return QDir(home.filePath(relative));
}

QString drawPhoto(const QString& path, const PhotoLook& look, QSize size) {
  constexpr int kTakeShift = 8;
  constexpr int kTakes = 4;
  // The scene is drawn wider than the photo; each take frames it a little further right.
  QImage scene(size + QSize(kTakeShift * (kTakes - 1), 0), QImage::Format_RGB32);
  QPainter painter(&scene);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QSizeF area(scene.size());
  // A new QImage has uninitialised pixels, so a scene must cover its whole area before it adds
  // shapes.
  switch (look.subject) {
    case PhotoSubject::hills:
      paintHills(painter, area, look.variant);
      break;
    case PhotoSubject::beach:
      paintBeach(painter, area, look.variant);
      break;
    case PhotoSubject::city:
      paintCity(painter, area, look.variant);
      break;
    case PhotoSubject::flowers:
      paintFlowers(painter, area, look.variant);
      break;
    case PhotoSubject::portrait:
      paintPortrait(painter, area, look.variant);
      break;
    case PhotoSubject::screenshot:
      paintScreenshot(painter, area, look.variant);
      break;
  }
  painter.end();
  // Takes 0 to 3 start 0, 8, 16 and 24 px from the left; take 4 is framed like take 0 again.
  QImage image = scene.copy(QRect(QPoint(kTakeShift * (look.take % kTakes), 0), size));
  if (look.blurred) {
    // Down to a sixteenth and back: soft edges everywhere, as an out-of-focus shot has.
    image = image.scaled(size / 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  image.save(path, nullptr, 90);
  return path;
}

void waitUntilShown(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  // Lets pending layouts and paints run first, since they may be what requests the pictures; a
  // loader not yet asked for anything could already count as idle.
  QApplication::processEvents();
  while (!done() && waited.elapsed() < 5000) QTest::qWait(5);
  // The arrivals' repaints and any layout they asked for.
  QApplication::processEvents();
  QApplication::processEvents();
}

void waitForGridImages() {
  // Returns without an error after the time limit too, so a slow decode shows up only in the
  // picture.
  waitUntilShown([] { return app::ImageLoader::instance().isIdle(); });
}

}  // namespace tovrin::tools
