// Folder access across launches in the Mac App Store build: a bookmark of every folder the
// user picks, asked of the host (channel "tovrin_app/security_scoped_bookmarks") and kept in
// the preference "folder_bookmarks" (compact JSON object, folder path -> bookmark text, in
// the order the folders were first picked); reopened at start-up (`restoreAll`) and dropped
// when the user removes a folder (`forget`).
//
// In every other build (the direct download) the operations return at once: they read,
// write, call and log nothing.
//
// `remember`, `restoreAll` and `forget` run one at a time, in the order they were started
// (actions of a lock of their own), each loading and storing the whole map inside its turn,
// so that none loses another's change.
//
// UI thread only. Errors of the preferences store, of a reply's shape and of the channel
// other than the host's own (PlatformException) reach the caller.
#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

#include "platform/environment.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/trash/trash_index_lock.h"

namespace tovrin::app {

// Saved bookmarks: folder path -> bookmark text, in stored order.
using FolderBookmarks = QList<std::pair<QString, QString>>;

class FolderAccess {
 public:
  // The process's folder access.
  static FolderAccess& instance();

  // Tells the build from `environment`, logs to `log`; both must outlive this object.
  FolderAccess(const platform::Environment& environment, DiagnosticsLog& log);
  FolderAccess(const FolderAccess&) = delete;
  FolderAccess& operator=(const FolderAccess&) = delete;

  // Asks the host for a bookmark of `path` and saves it (replacing an older one in place).
  // No bookmark (a null answer) changes nothing; a host error logs
  // "folder_bookmark_create_failed" {"code"} and returns normally.
  QCoro::Task<> remember(QString path);

  // Starts access with every saved bookmark, one after another: a null answer is not counted;
  // a refreshed bookmark in the answer replaces the saved one; a host error logs
  // "folder_bookmark_restore_failed" {"code"} and goes on. Saves the map once when a bookmark
  // was refreshed, then logs "folder_bookmarks_restored" {"saved", "restored"}.
  QCoro::Task<> restoreAll();

  // Drops the bookmarks of `paths`, stopping access for each that was saved (a host error
  // there is ignored), and saves the map, also when nothing changed.
  QCoro::Task<> forget(QStringList paths);

  // The saved map; absent or not JSON: empty. JSON that is no object of texts throws.
  static QCoro::Task<FolderBookmarks> load();
  static QCoro::Task<> save(FolderBookmarks bookmarks);

 private:
  bool active() const;
  // The operations' bodies, each run as one action of `lock_`.
  QCoro::Task<> rememberInTurn(QString path);
  QCoro::Task<> restoreAllInTurn();
  QCoro::Task<> forgetInTurn(QStringList paths);

  const platform::Environment& environment_;
  DiagnosticsLog& log_;
  TrashIndexLock lock_;
};

}  // namespace tovrin::app
