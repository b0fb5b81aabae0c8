/*
 * Sorts paths by photo origin into a delete kind, picks the name a row shows, and owns the
 * process-wide set of held entry ids.
 */
#include "services/deletion/committed_delete.h"

#include <QFileInfo>

#include "services/photos/photo_origin.h"

namespace tovrin::app {

QSet<QString>& heldLibraryCopyIds() {
  // Never deleted, so the reference stays valid even for code that runs during static destruction
  // at exit.
  static QSet<QString>* const ids = new QSet<QString>;
  return *ids;
}

DeleteKind deleteKindFor(const QString& path) {
  switch (photoOriginOf(path)) {
    case PhotoOrigin::applePhotos:
      return DeleteKind::appleLibrary;
    case PhotoOrigin::androidLibrary:
      return DeleteKind::androidLibrary;
    case PhotoOrigin::androidFolder:
    case PhotoOrigin::file:
      return DeleteKind::tovrinTrash;
  }
  return DeleteKind::tovrinTrash;
}

QString shownFileName(const OriginalFileName& name, const QString& path, const QString& fallback) {
  // A plain file keeps its name even when it equals the path's last component, the match that
  // selects the fallback below.
  if (name.origin == PhotoOrigin::file) return name.name;
  return name.name == QFileInfo(path).fileName() ? fallback : name.name;
}

}  // namespace tovrin::app
