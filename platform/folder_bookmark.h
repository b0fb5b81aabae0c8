// Folder bookmarks, in place of the operating system's security-scoped bookmarks: a bookmark
// names a folder by its path and by the identity it had when the bookmark was made (device
// and inode). The bookmark text is base64, without line breaks, of the JSON object
// {"path", "device", "inode"}. A folder found at the path under another identity (deleted
// and made again, or replaced) makes the bookmark stale: it still resolves, and the caller
// makes a fresh one.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tovrin::platform {

// What making a bookmark gives: the bookmark text, or the system's error text.
struct FolderBookmarkCreation {
  QString bookmark;  // empty on failure
  QString error;     // such as "/data/photo.jpg: Not a directory"; empty on success
};

// Makes the bookmark of the existing folder `path` (relative paths are taken from the
// current folder; symbolic links are resolved, so the bookmark holds the folder's canonical
// path). Fails for a path that does not exist or is not a folder. Thread-safe.
FolderBookmarkCreation createFolderBookmark(const QString& path);

struct ResolvedFolderBookmark {
  QString path;  // the folder's path as the bookmark holds it
  bool stale = false;
};

// Resolves the decoded bytes of a bookmark text. Nothing for bytes that are no bookmark, or
// when no folder stands at its path any more. Thread-safe.
std::optional<ResolvedFolderBookmark> resolveFolderBookmark(const QByteArray& bookmark);

}  // namespace tovrin::platform
