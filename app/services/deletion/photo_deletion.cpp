/*
 * Carries out the deletion of photos, singly or in batches, by storing the "delete" mark and then
 * having the library move or erase the file. The mark is awaited first in every route, so a
 * failure to store it leaves the files untouched. Whether a photo is a plain file or a cache copy
 * decides both if the system Trash is tried and if a changed file is kept. Cache copies can be
 * recreated beforehand from their photo library, so that there is a file to move.
 */
#include "services/deletion/photo_deletion.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>
#include <string>

#include "bridge_client/api.h"
#include "bridge_client/kernel_errors.h"
#include "services/photos/photo_byte_cache.h"
#include "services/photos/photo_origin.h"
#include "utils/error_text.h"
#include "utils/fault_point.h"
#include "utils/worker_task.h"

namespace tovrin::app {

namespace {

const std::optional<std::string> kDeleteMark = std::string("delete");

// Writes `bytes` to `path` (folder made, temporary file renamed into place); false on any failure.
bool writeCopy(const QString& path, const QByteArray& bytes) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  // QSaveFile writes to a temporary file and replaces the target only in commit(). Each early
  // return below therefore drops the partial data and leaves whatever was at the path before.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) return false;
  return file.commit();
}

}  // namespace

bool prefersSystemTrash(const QString& path) { return photoOriginOf(path) == PhotoOrigin::file; }

bool goesToSystemTrash(const QString& path) {
  if (!prefersSystemTrash(path)) return false;
  try {
    return systemTrashAvailable(path.toStdString());
  } catch (...) {
    return false;
  }
}

QCoro::Task<bool> ensureLibraryCopy(bridge::PhotoDto photo) {
  const QString path = QString::fromStdString(photo.path);
  if (!isKnownCachePath(path)) co_return true;
  try {
    // The file checks and the write go to a worker because they block; only the fetch between them
    // is awaited directly. An existing copy ends the work here without being rewritten.
    QCoro::Task<bool> checking = onWorker([path] { return QFileInfo::exists(path); });
    if (co_await checking) co_return true;
    QCoro::Task<std::optional<QByteArray>> fetching = fetchPhotoBytes(path);
    const std::optional<QByteArray> bytes = co_await fetching;
    if (!bytes) co_return false;
    QCoro::Task<bool> writing = onWorker([path, bytes = *bytes] { return writeCopy(path, bytes); });
    const bool written = co_await writing;
    co_return written;
  } catch (...) {
    co_return false;
  }
}

namespace {

// The library's answer for one photo, its system Trash's refusal logged.
TrashedPhoto trashedPhotoOf(const bridge::TrashedPhotoDto& trashed, DiagnosticsLog& log) {
  // Tested first because nothing was moved in this case: the entry id stays empty, and no refusal
  // is logged.
  if (trashed.changedSinceScan) return TrashedPhoto{QString(), false, true};
  if (trashed.systemTrashError) {
    log.warn(QStringLiteral("system_trash_refused"),
             {{QStringLiteral("reason"), QString::fromStdString(*trashed.systemTrashError)}});
  }
  return TrashedPhoto{QString::fromStdString(trashed.entryId), trashed.inSystemTrash};
}

bool isPlainFile(const bridge::PhotoDto& photo) { return prefersSystemTrash(QString::fromStdString(photo.path)); }

}  // namespace

QCoro::Task<TrashedPhoto> deletePhotoAndTrash(bridge::PhotoDto photo, DiagnosticsLog& log) {
  QCoro::Task<> marking = setDecision(photo.id, kDeleteMark);
  co_await marking;
  fault::reach("commit.decision_stored");
  const bool plainFile = isPlainFile(photo);
  // One flag serves two purposes. A plain file may go to the system Trash and is kept if it
  // changed since the scan; a cache copy gets neither treatment.
  QCoro::Task<bridge::TrashedPhotoDto> moving = trashPhoto(photo.path, plainFile, /*keepIfChanged=*/plainFile);
  const bridge::TrashedPhotoDto trashed = co_await moving;
  co_return trashedPhotoOf(trashed, log);
}

QCoro::Task<std::vector<TrashedPhotoOutcome>> deletePhotosAndTrash(std::vector<bridge::PhotoDto> photos,
                                                                   DiagnosticsLog& log) {
  std::vector<int64_t> ids;
  ids.reserve(photos.size());
  for (const bridge::PhotoDto& photo : photos) ids.push_back(photo.id);
  QCoro::Task<> marking = setDecisions(ids, kDeleteMark);
  co_await marking;
  // Reached once per photo, though the marks were stored together, so the fault point is hit as
  // often as when photos are deleted one by one.
  for (std::size_t stored = 0; stored < ids.size(); ++stored) fault::reach("commit.decision_stored");
  std::vector<TrashedPhotoOutcome> outcomes;
  outcomes.reserve(photos.size());
  for (std::size_t first = 0; first < photos.size();) {
    const bool plainFile = isPlainFile(photos[first]);
    std::vector<std::string> paths;
    // Gathers the longest run of photos of the same kind, starting at `first`. Plain, plain,
    // cache, plain gives three calls with 2, 1 and 1 paths. The first photo always matches itself,
    // so each round takes at least one and the outer loop ends. Runs are not merged across a gap,
    // which keeps the outcomes in the order of the photos.
    while (first + paths.size() < photos.size() && isPlainFile(photos[first + paths.size()]) == plainFile) {
      paths.push_back(photos[first + paths.size()].path);
    }
    first += paths.size();
    QCoro::Task<std::vector<bridge::TrashPhotoOutcomeDto>> moving =
        trashPhotos(paths, plainFile, /*keepIfChanged=*/plainFile);
    const std::vector<bridge::TrashPhotoOutcomeDto> answers = co_await moving;
    for (const bridge::TrashPhotoOutcomeDto& answer : answers) {
      if (answer.trashed) {
        outcomes.push_back({trashedPhotoOf(*answer.trashed, log), nullptr});
      } else {
        // The error is stored, not thrown, so one refused photo does not stop the remaining runs.
        // A missing text becomes an empty one.
        outcomes.push_back({std::nullopt, std::make_exception_ptr(KernelLibDeclaredError(answer.error.value_or("")))});
      }
    }
  }
  co_return outcomes;
}

PermanentDeleteNotConfirmed::PermanentDeleteNotConfirmed(qint64 photoId)
    : std::logic_error("photo " + std::to_string(photoId) + " was not confirmed for permanent delete") {}

QCoro::Task<> permanentlyDeletePhoto(bridge::PhotoDto photo, PermanentDeleteConsent consent) {
  if (!consent.contains(photo.id)) throw PermanentDeleteNotConfirmed(photo.id);
  QCoro::Task<> marking = setDecision(photo.id, kDeleteMark);
  co_await marking;
  fault::reach("commit.decision_stored");
  QCoro::Task<> deleting = permanentlyDeleteOffDrivePhoto(photo.path);
  co_await deleting;
}

// The base class is built first, so the count and the error text are read before the two arguments
// are moved into the members. Three photos give "Commit failed after 3 photos: " and then the
// text.
PartialCommitException::PartialCommitException(QList<CommittedDelete> committed, std::exception_ptr error)
    : std::runtime_error("Commit failed after " + std::to_string(committed.size()) +
                         " photos: " + errorText(error).toStdString()),
      committed_(std::move(committed)),
      error_(std::move(error)) {}

}  // namespace tovrin::app
