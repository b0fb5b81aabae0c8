#include "services/trash/interrupted_trash_move.h"

#include <QFile>
#include <QFileInfo>

namespace tovrin::app {

namespace {

constexpr qint64 kCompareChunk = 1 << 16;

// True when every byte of the file `start` begins the file `whole` (an empty file begins any).
bool fileBegins(const QString& start, const QString& whole) {
  QFile head(start);
  QFile full(whole);
  if (!head.open(QIODevice::ReadOnly) || !full.open(QIODevice::ReadOnly) || head.size() > full.size()) return false;
  while (!head.atEnd()) {
    const QByteArray part = head.read(kCompareChunk);
    if (part.isEmpty() || full.read(part.size()) != part) return false;
  }
  return true;
}

// Gone from a folder that is there: not a drive that is merely disconnected.
bool goneFromItsFolder(const QFileInfo& file) { return !file.exists() && QFileInfo(file.path()).isDir(); }

}  // namespace

bool isInterruptedTrashMove(const bridge::TrashEntryDto& entry) {
  if (entry.trashedPath.empty()) return false;
  const QString original = QString::fromStdString(entry.originalPath);
  // An entry the library rebuilt from a damaged manifest may know only the photo's name: its
  // place is unknown, so nothing found under that name relative to anywhere is its photo.
  if (!QFileInfo(original).isAbsolute() || !QFileInfo(original).isFile()) return false;
  const QFileInfo trashed(QString::fromStdString(entry.trashedPath));
  return goneFromItsFolder(trashed) || (trashed.isFile() && fileBegins(trashed.filePath(), original));
}

}  // namespace tovrin::app
