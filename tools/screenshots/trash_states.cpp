// Screenshot states of the trash screen on fake services: loading, entries of both kinds
// (with thumbnails, a broken one and a long name), the empty trash, a failed listing, each
// of its dialogs, a narrow page whose rows restore by icon; and the home screen's trash
// button with and without its dot.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "packages/ui_kit/kit_button.h"
#include "screens/scan_screen/scan_screen.h"
#include "screens/trash_screen/trash_icon_button.h"
#include "screens/trash_screen/trash_row_delegate.h"
#include "screens/trash_screen/trash_screen.h"
#include "shell/navigator.h"
#include "support/fakes/fake_app_services.h"
#include "tools/screenshots/screenshot_registry.h"

namespace tovrin::tools {
namespace {

// The fakes and the photo files of one state, kept until the window is gone.
struct TrashScene {
  testing::FakeAppServices services;
  // The directory and the files in it are removed when the scene is destroyed, so thumbnails can
  // be read from it as long as the scene lives.
  QTemporaryDir files;
  // Counts the entries made so far; entry() raises it before use, so the first file is 1.jpg.
  int serial = 0;

  // Writes a file for the entry and returns its record without adding it to the fake trash; the
  // caller pushes it. The original path is only text, and nothing is created there.
  bridge::TrashEntryDto entry(const QString& original, bool inSystemTrash, QColor colour, qint64 trashedAt) {
    const QString stored = files.filePath(QStringLiteral("%1.jpg").arg(++serial));
    // An invalid colour, as from a plain QColor(), selects the broken entry: its file exists under
    // a .jpg name but holds text that does not decode as an image.
    if (colour.isValid()) {
      QImage photo(320, 240, QImage::Format_RGB32);
      QPainter painter(&photo);
      QLinearGradient sky(0, 0, 0, 240);
      sky.setColorAt(0, colour.lighter(150));
      sky.setColorAt(1, colour.darker(160));
      painter.fillRect(photo.rect(), sky);
      painter.setBrush(colour.darker(250));
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(QPoint(200, 170), 90, 60);
      painter.end();
      photo.save(stored, "JPEG");
    } else {
      QFile broken(stored);
      if (broken.open(QIODevice::WriteOnly)) broken.write("not a picture");
    }
    bridge::TrashEntryDto made;
    // The same serial that named the file, so entry "2" is stored as 2.jpg and ids stay unique
    // within a scene.
    made.id = QString::number(serial).toStdString();
    made.originalPath = original.toStdString();
    made.trashedPath = stored.toStdString();
    made.trashedAtUnix = trashedAt;
    made.inSystemTrash = inSystemTrash;
    return made;
  }

  // The times fall by about a day from one entry to the next, so the front entry is the newest.
  // openRestoreDialog changes that front entry and asks for row 0, so keep an entry there that
  // suits its dialogs.
  void fillBothKinds() {
    auto& trash = services.trashFake.entries;
    trash.push_back(entry(QStringLiteral("/home/alex/Pictures/Summer 2024/IMG_2041.jpg"), false,
                          QColor(0x2f, 0x7d, 0xc4), 1'709'798'700));
    trash.push_back(entry(QStringLiteral("/home/alex/Pictures/Family/Geburtstagsfeier bei Großmutter Hildegard im "
                                         "Garten, Sommer 2023 – Panorama aus zwölf Einzelbildern.jpg"),
                          true, QColor(0xd9, 0x8b, 0x2b), 1'709'712'300));
    trash.push_back(entry(QStringLiteral("/media/alex/Backup Drive/Camera/DSC_0007.jpg"), false,
                          QColor(0x4c, 0x9a, 0x52), 1'709'626'000));
    trash.push_back(entry(QStringLiteral("/home/alex/Pictures/Scans/damaged.jpg"), false, QColor(), 1'709'539'600));
  }
};

TrashScene* sceneFor(ScreenshotShot& shot) {
  auto* scene = new TrashScene;
  // TrashScene is no QObject and cannot be a child of the window, so the signal deletes it. A
  // QWidget deletes its children before QObject emits destroyed, so the screens holding these
  // services go first.
  QObject::connect(shot.window, &QObject::destroyed, [scene] { delete scene; });
  return scene;
}

// Runs the event loop until `done` holds, at most two seconds.
void settleUntil(const std::function<bool()>& done) {
  // Running out of time is not reported: the caller carries on and the shot shows whatever state
  // was reached. Each call has its own limit, so settleScreen can take about four seconds.
  const QDeadlineTimer deadline(2000);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Until the listing, every row's name and thumbnail are in.
void settleScreen(app::TrashScreen* screen) {
  // This wait has to come first: a model without rows passes the row check below at once, so a
  // listing still under way would look finished.
  settleUntil([screen] { return !screen->isLoading(); });
  app::TrashEntryModel& model = screen->model();
  settleUntil([&model] {
    for (int row = 0; row < model.rowCount(); ++row) {
      const QModelIndex index = model.index(row);
      if (index.data(app::TrashEntryModel::titleRole).toString().isEmpty()) return false;
      if (!index.data(app::TrashEntryModel::thumbnailRole).isValid()) return false;
    }
    return true;
  });
}

// The trash screen as the page of a navigator filling the window (or `width` wide at its left).
app::TrashScreen* showTrash(ScreenshotShot& shot, TrashScene* scene, int width = 0) {
  // The callback stands in for opening the photos app: it reports success and starts nothing.
  auto* screen = new app::TrashScreen(scene->services, {.openPhotosApp = [] { return true; }});
  auto* navigator = new app::Navigator(screen);
  auto* fill = new QHBoxLayout(shot.window);
  fill->setContentsMargins(0, 0, 0, 0);
  // Zero means no fixed width. With 300 the navigator keeps that width and the stretch added after
  // it takes the rest, which holds it at the left edge.
  if (width > 0) navigator->setFixedWidth(width);
  fill->addWidget(navigator);
  if (width > 0) fill->addStretch(1);
  shot.window->show();
  settleScreen(screen);
  return screen;
}

void openRestoreDialog(ScreenshotShot& shot, app::DriveCheck check, bool inSystemTrash) {
  TrashScene* scene = sceneFor(shot);
  scene->fillBothKinds();
  // The entries and the drive's answer are set before showTrash, since that call already waits for
  // the listing to finish.
  scene->services.trashFake.entries.front().inSystemTrash = inSystemTrash;
  scene->services.trashFake.driveCheck = {check, QStringLiteral("Backup Drive")};
  app::TrashScreen* screen = showTrash(shot, scene);
  // Emits the delegate's own signal for row 0, so no mouse position inside the row has to be
  // worked out.
  emit screen->rowDelegate().restoreClicked(0);
  // The dialog is recognised by the object name of its cancel button; if that name changes, this
  // wait runs to its limit.
  settleUntil([&shot] { return shot.window->findChild<QWidget*>(QStringLiteral("trash.drive.cancel")) != nullptr; });
}

const ScreenshotRegistration kLoading(QStringLiteral("trash_loading"), [](ScreenshotShot& shot) {
  TrashScene* scene = sceneFor(shot);
  scene->services.trashFake.hold.hold();  // the listing never answers while shown
  auto* fill = new QVBoxLayout(shot.window);
  fill->setContentsMargins(0, 0, 0, 0);
  // Built without showTrash, whose wait for the listing would use up its full two seconds here.
  fill->addWidget(new app::Navigator(new app::TrashScreen(scene->services)));
});

const ScreenshotRegistration kBothKinds(QStringLiteral("trash_entries"), [](ScreenshotShot& shot) {
  TrashScene* scene = sceneFor(shot);
  scene->fillBothKinds();
  showTrash(shot, scene);
});

const ScreenshotRegistration kTrashEmpty(QStringLiteral("trash_empty"),
                                    [](ScreenshotShot& shot) { showTrash(shot, sceneFor(shot)); });

const ScreenshotRegistration kLoadFailed(QStringLiteral("trash_load_failed"), [](ScreenshotShot& shot) {
  TrashScene* scene = sceneFor(shot);
  // make_exception_ptr wraps the error without throwing it here.
  scene->services.trashFake.listFailure = std::make_exception_ptr(std::runtime_error("listing failed"));
  showTrash(shot, scene);
});

const ScreenshotRegistration kNarrow(QStringLiteral("trash_narrow_rows"), [](ScreenshotShot& shot) {
  TrashScene* scene = sceneFor(shot);
  scene->fillBothKinds();
  showTrash(shot, scene, 300);
});

const ScreenshotRegistration kDriveMissing(QStringLiteral("trash_dialog_drive_missing"), [](ScreenshotShot& shot) {
  openRestoreDialog(shot, app::DriveCheck::missing, false);
});

const ScreenshotRegistration kDriveDifferent(QStringLiteral("trash_dialog_drive_different"), [](ScreenshotShot& shot) {
  openRestoreDialog(shot, app::DriveCheck::different, false);
});

const ScreenshotRegistration kSystemTrashDrive(QStringLiteral("trash_dialog_system_trash_drive"),
                                               [](ScreenshotShot& shot) {
                                                 openRestoreDialog(shot, app::DriveCheck::missing, true);
                                               });

const ScreenshotRegistration kEmptyDialog(QStringLiteral("trash_dialog_empty"), [](ScreenshotShot& shot) {
  TrashScene* scene = sceneFor(shot);
  scene->fillBothKinds();
  app::TrashScreen* screen = showTrash(shot, scene);
  // The button is looked up by object name, so renaming it in the screen means changing it here
  // too.
  screen->findChild<app::KitButton*>(QStringLiteral("trash.empty"))->click();
  settleUntil([&shot] { return shot.window->findChild<QWidget*>(QStringLiteral("trash.confirmEmpty")) != nullptr; });
});

// The home screen with the trash button in its title bar, the dot shown for a full trash.
void showHomeWithTrash(ScreenshotShot& shot, int entries) {
  TrashScene* scene = sceneFor(shot);
  for (int i = 0; i < entries; ++i) {
    scene->services.trashFake.entries.push_back(
        scene->entry(QStringLiteral("/home/alex/Pictures/IMG_%1.jpg").arg(i), false, QColor(Qt::gray), 1'709'798'700));
  }
  app::ScanScreenSlots parts;
  app::TrashIconButton* button = nullptr;
  // The slot hands the new button out through a reference to the local variable, so it must have
  // run before the wait below copies the pointer, and must not run after this function returns.
  parts.trashButton = [scene, &button] { return button = new app::TrashIconButton(scene->services); };
  auto* fill = new QVBoxLayout(shot.window);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(new app::Navigator(new app::ScanScreen(scene->services, std::move(parts))));
  shot.window->show();
  // Waits for the dot to match the entry count. When no dot is expected, this can hold at the very
  // first test.
  settleUntil([button, entries] { return button->isBadged() == (entries >= app::TrashIconButton::kBadgeEntries); });
  QCoreApplication::processEvents();
}

const ScreenshotRegistration kButtonPlain(QStringLiteral("trash_button"),
                                          [](ScreenshotShot& shot) { showHomeWithTrash(shot, 3); });

// For the two shots to differ, kBadgeEntries has to lie between 4 and 20: 3 entries must stay
// below it and 20 must reach it.
const ScreenshotRegistration kButtonDot(QStringLiteral("trash_button_badged"),
                                        [](ScreenshotShot& shot) { showHomeWithTrash(shot, 20); });

}  // namespace
}  // namespace tovrin::tools
