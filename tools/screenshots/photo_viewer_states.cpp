// Screenshot states of the large photo view and the details sheet on fake services: the view
// while a RAW preview is extracted (the thumbnail standing in, or the spinner without one),
// the notice when nothing can be shown, and the details sheet with and without EXIF values.
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "shell/navigator.h"
#include "support/fakes/fake_app_services.h"
#include "tools/screenshots/screenshot_registry.h"
#include "utils/detached_task.h"
#include "widgets/review_grid/image_loader.h"
#include "widgets/review_grid/photo_details_sheet.h"
#include "widgets/review_grid/raw_aware_photo_image.h"

namespace tovrin::tools {
namespace {

// Registers the states that show the RAW-aware image widget and the details sheet without a real
// backend. A state first hangs its fake services on the shot's window, so they live as long as the
// widgets that use them, and puts the fakes into the wanted condition (held, failing or filled).
// It then builds the widgets from photo records made here, whose thumbnail, if any, is a file
// drawn on the spot. Last it calls settle(), which shows the window and gives the image loader
// time to finish before the grab.
class ViewerServices final : public QObject {
 public:
  explicit ViewerServices(QObject* parent) : QObject(parent) {}
  testing::FakeAppServices services;
};

// A thumbnail under the renderer's home: an evening sky over a lake.
QString drawThumbnail(const QString& name) {
  // main() points HOME at a temporary folder before any state runs, so the drawing lands there.
  // The folder has to exist before save(), which does not create it.
  QDir home = QDir::home();
  home.mkpath(QStringLiteral("Pictures/Viewer"));
  const QString path = home.filePath(QStringLiteral("Pictures/Viewer/") + name);
  QImage image(480, 320, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, 320);
  sky.setColorAt(0, QColor(250, 170, 110));
  sky.setColorAt(1, QColor(70, 60, 120));
  painter.fillRect(image.rect(), sky);
  painter.fillRect(QRect(0, 220, 480, 100), QColor(40, 50, 90));
  // Ends the painting before the image is saved; the painter itself lives on until the function
  // returns.
  painter.end();
  image.save(path, "PNG");
  return path;
}

// The path names a NEF file that is not written here: for id 1 it ends in DSC_1.NEF. Without a
// thumbnail the field stays unset, which is different from an empty path.
bridge::PhotoDto rawPhoto(std::int64_t id, std::optional<QString> thumbnail) {
  bridge::PhotoDto photo;
  photo.id = id;
  photo.path = QDir::home().filePath(QStringLiteral("Pictures/Viewer/DSC_%1.NEF").arg(id)).toStdString();
  if (thumbnail) photo.thumbnailPath = thumbnail->toStdString();
  return photo;
}

// Waits at least one 10 ms turn before asking the loader, because it is also idle before the shown
// widgets have requested anything. After 5 seconds the wait ends without an error, and the grab
// takes whatever is on screen.
void settle(QWidget* window) {
  window->show();
  QElapsedTimer waited;
  waited.start();
  do {
    QTest::qWait(10);
  } while (!app::ImageLoader::instance().isIdle() && waited.elapsed() < 5000);
  QTest::qWait(50);
}

// Call it once per window, since it gives the window its layout. The stage comes back without a
// layout, so the caller can set its own. A plain child widget paints its palette's background only
// with autoFillBackground on.
QWidget* blackStage(QWidget* window) {
  auto* stage = new QWidget;
  stage->setAutoFillBackground(true);
  QPalette palette = stage->palette();
  palette.setColor(QPalette::Window, Qt::black);
  stage->setPalette(palette);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(stage);
  return stage;
}

// Left the photo with a thumbnail, right the one without, both in the same held state. The hold is
// set before the widgets exist, so no preview request can slip past it.
const ScreenshotRegistration kLoading(QStringLiteral("photo_viewer_image_loading"), [](ScreenshotShot& shot) {
  auto* viewer = new ViewerServices(shot.window);
  viewer->services.libraryFake.hold.hold();  // the previews are still being extracted
  auto* row = new QHBoxLayout(blackStage(shot.window));
  row->addWidget(new app::RawAwarePhotoImage(rawPhoto(1, drawThumbnail(QStringLiteral("thumb_1.png"))),
                                             viewer->services.libraryFake, viewer->services.photoSourcesFake));
  row->addWidget(new app::RawAwarePhotoImage(rawPhoto(2, std::nullopt), viewer->services.libraryFake,
                                             viewer->services.photoSourcesFake));
  settle(shot.window);
});

// The failure is set before the widget is built, and the photo has no thumbnail that could stand
// in for the preview.
const ScreenshotRegistration kUnavailable(QStringLiteral("photo_viewer_image_unavailable"), [](ScreenshotShot& shot) {
  auto* viewer = new ViewerServices(shot.window);
  viewer->services.libraryFake.failWith = std::make_exception_ptr(std::runtime_error("no preview"));
  auto* row = new QHBoxLayout(blackStage(shot.window));
  row->addWidget(new app::RawAwarePhotoImage(rawPhoto(3, std::nullopt), viewer->services.libraryFake,
                                             viewer->services.photoSourcesFake));
  settle(shot.window);
});

// Both variants share id, path and file size; only the one with EXIF gets a timestamp and an entry
// in the fake's details. The photo file is never created, so the values can come only from that
// entry.
void detailsState(ScreenshotShot& shot, bool withExif) {
  auto* viewer = new ViewerServices(shot.window);
  bridge::PhotoDto photo;
  photo.id = 4;
  photo.path = "/home/anna/Pictures/Trip/IMG_2041.jpg";
  photo.fileSize = 3'481'221;
  if (withExif) {
    // This is 08:05 UTC on 7 March 2024, or 09:05 one hour east of UTC, the time that the EXIF
    // string below gives. Change the two together.
    photo.timestampUnix = 1709798700;
    app::PhotoDetails details;
    details.width = 4032;
    details.height = 3024;
    details.make = QStringLiteral("Canon");
    details.model = QStringLiteral("EOS R6");
    details.iso = QStringLiteral("400");
    details.exposureTime = QStringLiteral("1/250");
    details.fNumber = QStringLiteral("4");
    details.focalLength = QStringLiteral("35");
    details.dateTimeOriginal = QStringLiteral("2024:03:07 09:05:00");
    // Keyed by the photo's own path; a different spelling here would leave the sheet without these
    // values.
    viewer->services.photoSourcesFake.details.insert(QString::fromStdString(photo.path), details);
  }
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->addWidget(new QLabel(QStringLiteral("IMG_2041.jpg")));
  column->addStretch();
  auto* navigator = new app::Navigator(page, shot.window);
  auto* layout = new QVBoxLayout(shot.window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(navigator);
  // Opened last, when the page already sits in the navigator and the window's layout. Nobody
  // awaits the sheet's result, so the task is detached and the state can go on to settle with the
  // sheet open.
  app::detach(app::openPhotoDetailsSheet(page, photo, viewer->services.photoSourcesFake));
  settle(shot.window);
}

const ScreenshotRegistration kDetails(QStringLiteral("photo_details_sheet_exif"),
                                      [](ScreenshotShot& shot) { detailsState(shot, true); });
const ScreenshotRegistration kDetailsNoExif(QStringLiteral("photo_details_sheet_no_exif"),
                                            [](ScreenshotShot& shot) { detailsState(shot, false); });

}  // namespace
}  // namespace tovrin::tools
