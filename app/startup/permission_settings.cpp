/*
 * Finds the Pictures folder's parent directory and asks the desktop to open it as a local file
 * URL.
 */
#include "startup/permission_settings.h"

#include <QFileInfo>
#include <QUrl>

#include "platform/pictures_folder.h"

namespace tovrin::app {

bool openPhotoPermissionSettings(Desktop& desktop, const platform::Environment& environment) {
  const std::optional<QString> pictures = platform::picturesFolder(environment);
  if (!pictures) return false;
  // For "/home/u/Pictures" this gives "/home/u"; only that parent has to exist.
  const QString location = QFileInfo(*pictures).absolutePath();
  if (!QFileInfo(location).isDir()) return false;
  try {
    return desktop.openUrl(QUrl::fromLocalFile(location));
  } catch (...) {
    return false;
  }
}

}  // namespace tovrin::app
