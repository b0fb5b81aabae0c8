#include "screens/commit/open_photos_app.h"

#include <QDir>
#include <QUrl>

#include "platform/simulated_photo_library.h"

namespace tovrin::app {

bool openPhotosApp(Desktop& desktop, const platform::Environment& environment) {
  using platform::SimulatedPhotoLibrary;
  const std::optional<QString> library = environment.value(QString::fromLatin1(SimulatedPhotoLibrary::kFolderVariable));
  if (!library || library->isEmpty()) return false;
  const QString folder = QDir(*library).filePath(QString::fromLatin1(SimulatedPhotoLibrary::kRecentlyDeletedFolder));
  try {
    if (!QDir().mkpath(folder)) return false;
    return desktop.openUrl(QUrl::fromLocalFile(folder));
  } catch (...) {
    return false;
  }
}

}  // namespace tovrin::app
