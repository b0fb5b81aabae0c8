/*
 * Opens the folder and closes it again at once, so the answer is the system's own and holds only
 * for that moment.
 */
#include "services/photos/folder_open_check.h"

#include <dirent.h>

#include <QFile>

#include <cerrno>
#include <cstring>

namespace tovrin::app {

std::optional<QString> folderOpenFailure(const QString& path) {
  DIR* folder = ::opendir(QFile::encodeName(path).constData());
  if (folder == nullptr) return QString::fromLocal8Bit(std::strerror(errno));
  ::closedir(folder);
  return std::nullopt;
}

}  // namespace tovrin::app
