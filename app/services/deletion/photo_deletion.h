// How one photo of a commit leaves: into the system Trash of its volume or the application
// trash (through the analysis library), or permanently when the user agreed. The commit
// pipeline calls these in its order (the library copies first, the Photos-library deletion,
// then each photo) and runs each `deletePhotoAndTrash` as one action of the trash lock.
//
// UI thread only; the library calls go through the bridge client (bridge_client/api.h), which must
// be initialised.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

#include "bridge/records.h"
#include "services/deletion/committed_delete.h"
#include "services/diagnostics/diagnostics_log.h"

namespace tovrin::app {

// A plain file (not a copy in a photo library's cache): only such a photo is offered to the
// system Trash. Thread-safe.
bool prefersSystemTrash(const QString& path);

// True when the photo prefers the system Trash and its volume has one (a synchronous library
// call, which blocks for its duration); false when the call fails. Never throws.
bool goesToSystemTrash(const QString& path);

// Makes sure a library photo's cache copy exists before the commit moves it into the trash (a
// cache trimmed after the scan may have dropped it): true for a path of no photo cache or an
// existing copy; else the photo's bytes are fetched from its library and written to the copy's
// place (its folder made, through a temporary file renamed into place): true once written,
// false when the library has no bytes or anything fails. Never throws.
QCoro::Task<bool> ensureLibraryCopy(bridge::PhotoDto photo);

// Where `deletePhotoAndTrash` put the photo.
struct TrashedPhoto {
  QString entryId;           // empty when the photo was left in place
  bool systemTrash = false;  // in the system Trash rather than the application trash
  // Nothing was moved: the file is no longer the one the scan analysed (rewritten, replaced).
  bool changedSinceScan = false;

  bool operator==(const TrashedPhoto&) const = default;
};

// Stores the mark "delete" for the photo again, then has the library move its file: to the
// system Trash when prefersSystemTrash and the volume has one, else (and when the system Trash
// refuses) to the application trash. A refusal is no failure: it logs the warning
// "system_trash_refused" {"reason": the refusal's text} to `log`. A plain file that changed since
// the scan analysed it is left in place (changedSinceScan); a photo-library copy always moves,
// since its asset has already left the library. The library's errors
// (KernelLibReplyError: the photo could not be moved at all) are raised. `log` must outlive
// the task.
QCoro::Task<TrashedPhoto> deletePhotoAndTrash(bridge::PhotoDto photo, DiagnosticsLog& log = DiagnosticsLog::instance());

// One photo's answer of deletePhotosAndTrash: where it went, or what kept it in place.
struct TrashedPhotoOutcome {
  std::optional<TrashedPhoto> trashed;
  std::exception_ptr failure;  // set when `trashed` is not
};

// deletePhotoAndTrash for several photos at once, so that the disk flushes are shared: the
// marks "delete" of all are stored in one transaction, then the library moves the photos, one
// call per run of photos alike in preferring the system Trash. One outcome per photo, in
// order; a photo the library could not move has its error (KernelLibDeclaredError with the
// library's text) as its failure, and the others still move. Errors of the marks or of a
// call as a whole are raised. `log` must outlive the task.
QCoro::Task<std::vector<TrashedPhotoOutcome>> deletePhotosAndTrash(std::vector<bridge::PhotoDto> photos,
                                                                   DiagnosticsLog& log = DiagnosticsLog::instance());

// The photo was not in the user's consent to delete permanently.
class PermanentDeleteNotConfirmed : public std::logic_error {
 public:
  explicit PermanentDeleteNotConfirmed(qint64 photoId);
};

// Deletes the photo without any trash, when its id is in `consent`: stores the mark "delete",
// then has the library delete the file (which refuses a photo on the trash's own drive). A
// photo outside the consent throws PermanentDeleteNotConfirmed before anything is stored or
// touched; the library's errors are raised.
QCoro::Task<> permanentlyDeletePhoto(bridge::PhotoDto photo, PermanentDeleteConsent consent);

// A commit that failed after some photos were already deleted: those photos, and the error
// that stopped it. Its text is "Commit failed after <N> photos: <the error's text>".
class PartialCommitException : public std::runtime_error {
 public:
  PartialCommitException(QList<CommittedDelete> committed, std::exception_ptr error);

  const QList<CommittedDelete>& committed() const { return committed_; }
  std::exception_ptr error() const { return error_; }

 private:
  QList<CommittedDelete> committed_;
  std::exception_ptr error_;
};

}  // namespace tovrin::app
