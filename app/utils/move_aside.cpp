/*
 * Tries numbered names until a rename succeeds, giving up after 999.
 */
#include "utils/move_aside.h"

#include <QFile>
#include <QFileInfo>

namespace tovrin::app {

std::optional<QString> moveAside(const QString& path) {
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const QString target =
        path + QStringLiteral(".damaged") + (attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt));
    if (QFileInfo::exists(target)) continue;
    // QFile::rename never replaces an existing file.
    if (QFile::rename(path, target)) return target;
    // While the source still exists, the target may have been taken since the check above, so the
    // next name is tried; a missing source ends the search.
    if (!QFileInfo::exists(path)) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tovrin::app
