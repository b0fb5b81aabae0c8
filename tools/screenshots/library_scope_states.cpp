// Screenshot states of the photo-library scan: the scope step with and without cloud photos,
// the year list with a year chosen, the home screen's dates dialog with 2019 saved, the
// privacy page, the texts of a missing and of an unreadable Pictures folder, the export's
// progress and a read notice back on the home screen. The home screen runs on fake services
// with the real library flow.
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "screens/scan_screen/photos_scan_flow.h"
#include "screens/scan_screen/scan_screen.h"
#include "shell/navigator.h"
#include "support/fakes/fake_app_services.h"
#include "tools/screenshots/screenshot_registry.h"
#include "widgets/photo_privacy_screen.h"
#include "widgets/scan_scope_widgets/pick_year_screen.h"
#include "widgets/scan_scope_widgets/scan_dates_control.h"
#include "widgets/scan_scope_widgets/scan_scope_screen.h"

namespace tovrin::tools {
namespace {

using namespace std::chrono_literals;

const QDateTime kNow(QDate(2026, 6, 15), QTime(12, 0));

// A library of `count` photos over the last six years, every `cloudEvery`-th only in the
// cloud (0: none), as the host lists them.
QList<app::MacosPhoto> libraryPhotos(int count, int cloudEvery) {
  QList<app::MacosPhoto> listed;
  for (int i = 0; i < count; ++i) {
    app::MacosPhoto photo;
    photo.id = QStringLiteral("A%1/L0/001").arg(i);
    photo.filename = QStringLiteral("IMG_%1.JPG").arg(1000 + i);
    photo.size = 2'400'000 + (i % 13) * 150'000;
    photo.created = kNow.toSecsSinceEpoch() - qint64(i) * 86'400 * 6 * 365 / count;
    photo.local = cloudEvery == 0 || i % cloudEvery != 0;
    listed.append(photo);
  }
  return listed;
}

app::LibraryListing listingOf(const QList<app::MacosPhoto>& listed) {
  QList<app::ListedPhoto> photos;
  for (const app::MacosPhoto& photo : listed) photos.append(photo.toListed());
  return app::LibraryListing(photos, kNow);
}

void settle() {
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
}

void waitFor(const std::function<bool()>& done) {
  if (!QTest::qWaitFor(done, 5000)) throw std::runtime_error("the library state never came");
  settle();
}

app::Navigator* navigatorIn(ScreenshotShot& shot, QWidget* root) {
  auto* fill = new QVBoxLayout(shot.window);
  fill->setContentsMargins(0, 0, 0, 0);
  auto* navigator = new app::Navigator(root);
  fill->addWidget(navigator);
  shot.window->show();
  settle();
  return navigator;
}

// The home screen with the library flow and the dates control over fake services that live as
// long as the window.
struct LibraryHome {
  testing::FakeAppServices* services = nullptr;
  app::ScanScreen* screen = nullptr;
  QWidget* window = nullptr;

  void click(const char* name) const {
    // The shown one: a rebuilt view leaves its old controls hidden until they are deleted.
    QWidget* widget = nullptr;
    for (QWidget* candidate : window->findChildren<QWidget*>(QString::fromLatin1(name))) {
      if (candidate->isVisible()) widget = candidate;
    }
    if (widget == nullptr) throw std::runtime_error("a control of the library flow is missing");
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
  }
};

LibraryHome showLibraryHome(ScreenshotShot& shot, app::PhotoAccessStatus access, const app::ScanDates& dates = {}) {
  LibraryHome home;
  home.window = shot.window;
  home.services = new testing::FakeAppServices;
  testing::FakeAppServices* services = home.services;
  // Gone only after the window's children: a window emits `destroyed` before it deletes them,
  // and the fakes' holds resume what they hold (the export state's) as they go, which must find
  // the home screen gone, not scan on with deleted services.
  QObject::connect(shot.window, &QObject::destroyed,
                   [services] { QTimer::singleShot(0, qApp, [services] { delete services; }); });
  services->clockFake.setWallClock(kNow);
  services->photoSourcesFake.access = access;
  services->photoSourcesFake.accessAfterRequest = access;
  services->settingsFake.stored.scanDates = dates.serialize();
  app::ScanScreenSlots parts;
  parts.photosFlow = app::photosScanFlow(*services);
  parts.datesControl = [](const app::ScanDates& saved, std::function<void(app::ScanDates)> changed) -> QWidget* {
    return new app::ScanDatesControl(saved, std::move(changed));
  };
  home.screen = new app::ScanScreen(*services, parts);
  navigatorIn(shot, home.screen);
  return home;
}

const ScreenshotRegistration kScopeWithCloud(QStringLiteral("library_scope_cloud"), [](ScreenshotShot& shot) {
  auto* navigator = navigatorIn(shot, new QWidget);
  navigator->push<app::ScanScopeChoice>(new app::ScanScopeScreen(
      listingOf(libraryPhotos(12'480, 7)), app::ScanDates::preset(app::ScanDatePreset::thisYear)));
  settle();
});

const ScreenshotRegistration kScopeWithoutCloud(QStringLiteral("library_scope_no_cloud"), [](ScreenshotShot& shot) {
  auto* navigator = navigatorIn(shot, new QWidget);
  navigator->push<app::ScanScopeChoice>(new app::ScanScopeScreen(listingOf(libraryPhotos(6'120, 0)), app::ScanDates()));
  settle();
});

const ScreenshotRegistration kYearList(QStringLiteral("library_year_list"), [](ScreenshotShot& shot) {
  auto* navigator = navigatorIn(shot, new QWidget);
  navigator->push<int>(new app::PickYearScreen(listingOf(libraryPhotos(12'480, 7)), 2024));
  settle();
});

const ScreenshotRegistration kDatesDialog(QStringLiteral("library_dates_dialog_2019"), [](ScreenshotShot& shot) {
  const LibraryHome home = showLibraryHome(shot, app::PhotoAccessStatus::authorized, app::ScanDates::year(2019));
  // The control is there before the stored dates are read: wait for the year to show.
  waitFor([&] {
    for (const QLabel* label : home.window->findChildren<QLabel*>()) {
      if (label->isVisible() && label->text().contains(QStringLiteral("2019"))) return true;
    }
    return false;
  });
  home.click("home.dates");
});

const ScreenshotRegistration kPrivacyIntro(QStringLiteral("library_privacy_intro"), [](ScreenshotShot& shot) {
  auto* navigator = navigatorIn(shot, new QWidget);
  navigator->push<bool>(new app::PhotoPrivacyScreen);
  settle();
});

const ScreenshotRegistration kRestricted(QStringLiteral("library_restricted"), [](ScreenshotShot& shot) {
  const LibraryHome home = showLibraryHome(shot, app::PhotoAccessStatus::restricted);
  home.click("scan.photoLibrary");
  waitFor([&] { return home.window->findChild<QWidget*>(QStringLiteral("home.error")) != nullptr; });
});

// A Pictures folder that cannot be read: the permission card with its way to the folder.
const ScreenshotRegistration kDenied(QStringLiteral("library_denied"), [](ScreenshotShot& shot) {
  const LibraryHome home = showLibraryHome(shot, app::PhotoAccessStatus::denied);
  home.click("scan.photoLibrary");
  waitFor([&] { return home.window->findChild<QWidget*>(QStringLiteral("home.permissionCard")) != nullptr; });
});

const ScreenshotRegistration kExportProgress(QStringLiteral("library_export_progress"), [](ScreenshotShot& shot) {
  const LibraryHome home = showLibraryHome(shot, app::PhotoAccessStatus::authorized);
  home.services->photoSourcesFake.libraryPhotos = libraryPhotos(120, 0);
  home.services->photoSourcesFake.exportHold.hold();
  home.click("scan.photoLibrary");
  waitFor([&] { return home.services->photoSourcesFake.exportHold.waiting() == 1; });
  // One batch through; the export awaits the hold again before its next one. (release() would
  // run every batch at once, since the export resumes inside it.)
  home.services->photoSourcesFake.exportHold.passWaiting();
  waitFor([&] { return home.services->photoSourcesFake.exportHold.waiting() == 1; });
  home.services->clockFake.advance(3s);
  settle();
});

const ScreenshotRegistration kReadNotice(QStringLiteral("library_read_notice"), [](ScreenshotShot& shot) {
  const LibraryHome home = showLibraryHome(shot, app::PhotoAccessStatus::authorized);
  home.services->photoSourcesFake.libraryPhotos = libraryPhotos(40, 0);
  for (int i = 0; i < 3; ++i) home.services->photoSourcesFake.failingIds.insert(QStringLiteral("A%1/L0/001").arg(i));
  home.click("scan.photoLibrary");
  waitFor([&] { return home.services->libraryFake.lastScan() != nullptr; });
  bridge::ScanSummaryDto summary;
  summary.totalPhotos = 37;
  home.services->libraryFake.lastScan()->done(summary);
  waitFor([&] { return home.window->findChild<QWidget*>(QStringLiteral("home.error")) != nullptr; });
});

}  // namespace
}  // namespace tovrin::tools
