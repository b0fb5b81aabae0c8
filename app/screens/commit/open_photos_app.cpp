/*
 * Chooses the folder that shows deleted photos and hands it to the desktop as a local file URL.
 * The environment variable decides between the simulated library and the Pictures folder, and each
 * failure on the way becomes false.
 */
#include "screens/commit/open_photos_app.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/pictures_folder.h"
#include "platform/simulated_photo_library.h"

namespace tovrin::app {

namespace {

// The folder to open: made when it is the simulated library's bin; nothing when there is none.
std::optional<QString> libraryFolderToOpen(const platform::Environment& environment) {
  using platform::SimulatedPhotoLibrary;
  const std::optional<QString> library = environment.value(QString::fromLatin1(SimulatedPhotoLibrary::kFolderVariable));
  // Only an unset variable leads to Pictures; a variable set to empty text stops below instead of
  // falling back.
  if (!library) {
    const std::optional<QString> pictures = platform::picturesFolder(environment);
    if (!pictures || !QFileInfo(*pictures).isDir()) return std::nullopt;
    return pictures;
  }
  if (library->isEmpty()) return std::nullopt;
  const QString bin = QDir(*library).filePath(QString::fromLatin1(SimulatedPhotoLibrary::kRecentlyDeletedFolder));
  // mkpath also succeeds when the folder already exists, so repeated calls are fine.
  if (!QDir().mkpath(bin)) return std::nullopt;
  return bin;
}

}  // namespace

bool openPhotosApp(Desktop& desktop, const platform::Environment& environment) {
  try {
    const std::optional<QString> folder = libraryFolderToOpen(environment);
    return folder && desktop.openUrl(QUrl::fromLocalFile(*folder));
  } catch (...) {
    return false;
  }
}

}  // namespace tovrin::app
