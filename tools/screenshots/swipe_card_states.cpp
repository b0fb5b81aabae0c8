// Screenshot states of the swipe card on fake services: a photo marked as its group's
// suggested keeper dragged part of the way towards keep (tilted, tinted green, its badge and
// details chip moving with it), and the photo zoomed in by a double click with its hint.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "support/fakes/fake_app_services.h"
#include "tools/screenshots/screenshot_registry.h"
#include "widgets/swipe_card/swipe_card.h"

namespace tovrin::tools {
namespace {

class CardServices final : public QObject {
 public:
  explicit CardServices(QObject* parent) : QObject(parent) {}
  testing::FakeAppServices services;
};

// A photo under the renderer's home: hills under an evening sky.
QString drawPhoto() {
  QDir home = QDir::home();
  home.mkpath(QStringLiteral("Pictures/Swipe"));
  const QString path = home.filePath(QStringLiteral("Pictures/Swipe/IMG_0412.jpg"));
  if (QFileInfo::exists(path)) return path;
  QImage image(1600, 1200, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, 800);
  sky.setColorAt(0, QColor(250, 170, 110));
  sky.setColorAt(1, QColor(120, 90, 150));
  painter.fillRect(image.rect(), sky);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 220, 150));
  painter.drawEllipse(QPointF(1100, 520), 90, 90);
  painter.setBrush(QColor(60, 90, 70));
  painter.drawEllipse(QPointF(400, 1300), 900, 560);
  painter.setBrush(QColor(40, 70, 60));
  painter.drawEllipse(QPointF(1400, 1350), 800, 520);
  painter.end();
  image.save(path, "JPEG", 92);
  return path;
}

void send(app::SwipeCard* card, QEvent::Type type, QPointF at, qint64 ms) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, card->mapToGlobal(at), button, held, Qt::NoModifier);
  event.setTimestamp(quint64(ms));
  QApplication::sendEvent(card, &event);
}

// The card over the whole window inside the stage's margin, its photo loaded and scaled.
app::SwipeCard* showCard(ScreenshotShot& shot) {
  auto* holder = new CardServices(shot.window);
  bridge::PhotoDto photo;
  photo.id = 412;
  photo.path = drawPhoto().toStdString();
  photo.isKeeper = true;
  auto* card = new app::SwipeCard(photo, std::nullopt, holder->services.libraryFake, holder->services.photoSourcesFake);
  card->setCardMargins(QMargins(24, 24, 24, 24));
  auto* layout = new QVBoxLayout(shot.window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(card);
  shot.window->show();
  // Until the photo itself is decoded and scaled: the loader and the pool fall idle between
  // the decode and the scaling, so their idleness alone let some shots show the bare card.
  QElapsedTimer waited;
  waited.start();
  do {
    QTest::qWait(10);
  } while (!card->showsPhoto() && waited.elapsed() < 5000);
  return card;
}

const ScreenshotRegistration kMidDrag(QStringLiteral("swipe_card_mid_drag"), [](ScreenshotShot& shot) {
  app::SwipeCard* card = showCard(shot);
  const QPointF centre = QRectF(card->cardRect()).center();
  send(card, QEvent::MouseButtonPress, centre, 0);
  send(card, QEvent::MouseMove, centre + QPointF(40, 6), 200);
  send(card, QEvent::MouseMove, centre + QPointF(80, 12), 400);
});

const ScreenshotRegistration kZoomed(QStringLiteral("swipe_card_zoomed"), [](ScreenshotShot& shot) {
  app::SwipeCard* card = showCard(shot);
  const QPointF at = QRectF(card->cardRect()).center() + QPointF(120, -60);
  send(card, QEvent::MouseButtonPress, at, 0);
  send(card, QEvent::MouseButtonRelease, at, 40);
  send(card, QEvent::MouseButtonDblClick, at, 120);
  send(card, QEvent::MouseButtonRelease, at, 160);
  QTest::qWait(20);
});

}  // namespace
}  // namespace tovrin::tools
