// What a commit does to the photos, as the commit screen and its pipeline reach it: where a
// photo comes from, how it leaves (photo_deletion.h), the plan of photos on other drives
// (off_drive_commit.h), the photo library's deletion, the drive records, and the names rows
// show. Listing, removing and restoring trash entries are the TrashService's; the marks are
// the LibraryClient's. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "services/deletion/committed_delete.h"
#include "services/deletion/off_drive_commit.h"
#include "services/deletion/off_drive_space.h"
#include "services/deletion/photo_deletion.h"
#include "services/photos/original_file_name.h"
#include "services/photos/photo_origin.h"
#include "services/trash/trash_drive_store.h"

namespace tovrin::app {

class CommitServices {
 public:
  virtual ~CommitServices() = default;

  // Where the photo at `path` comes from (a photo-library copy or a plain file).
  virtual PhotoOrigin originOf(const QString& path) const = 0;
  // The library asset a photo-library copy stands for; none for any other path or a copy whose
  // name holds no asset id.
  virtual std::optional<QString> libraryAssetIdOf(const QString& path) const = 0;
  // True for a plain file whose volume has a system Trash (a synchronous library call that
  // blocks for its duration); never throws.
  virtual bool goesToSystemTrash(const QString& path) = 0;
  // The folder whose volume holds the application trash; none when it cannot be told.
  virtual std::optional<QString> trashLocation() const = 0;
  // Starts logging "system_storage" for `path`'s volume with `phase`; not awaited, never fails.
  virtual void logStorageHeadroom(const QString& path, const QString& phase) = 0;

  // The space plan of `photos` that lie on another drive than the trash; never throws.
  virtual QCoro::Task<OffDriveSpacePlan> planOffDrive(QList<bridge::PhotoDto> photos) = 0;
  // The off-drive decision of a commit (prepareOffDriveCommit); errors of `confirm` reach the
  // caller.
  virtual QCoro::Task<OffDriveCommitPlan> prepareOffDrive(QList<bridge::PhotoDto> photos, ConfirmOffDriveDelete confirm,
                                                          std::optional<PermanentDeleteConsent> givenConsent) = 0;
  // Makes sure a library photo's cache copy exists; false when it cannot be had. Never throws.
  virtual QCoro::Task<bool> ensureLibraryCopy(bridge::PhotoDto photo) = 0;
  // Deletes the library assets in one request; true when the library deleted them (true at
  // once for none), false when it declined. Host errors reach the caller.
  virtual QCoro::Task<bool> deleteLibraryAssets(QStringList assetIds) = 0;
  // Stores "delete" for the photo again and moves it into a trash, or leaves a plain file that
  // changed since the scan in place (see photo_deletion.h).
  // Callers run it as one action of trashIndexLock().
  virtual QCoro::Task<TrashedPhoto> deletePhotoAndTrash(bridge::PhotoDto photo) = 0;
  // deletePhotoAndTrash for a batch of photos, one outcome each in order (see
  // deletePhotosAndTrash of photo_deletion.h); callers run it as one action of
  // trashIndexLock(). By default each photo in turn, up to the first that fails.
  virtual QCoro::Task<std::vector<TrashedPhotoOutcome>> deletePhotosAndTrash(std::vector<bridge::PhotoDto> photos);
  // Deletes the photo for good when `consent` holds it; throws PermanentDeleteNotConfirmed
  // before touching anything otherwise.
  virtual QCoro::Task<> permanentlyDeletePhoto(bridge::PhotoDto photo, PermanentDeleteConsent consent) = 0;
  // Saves drive records of photos trashed from other drives; throws when they cannot be saved.
  virtual QCoro::Task<> addDriveRecords(QList<TrashDriveRecord> records) = 0;
  // The name a row shows for the photo at `path`; never throws.
  virtual QCoro::Task<OriginalFileName> resolveName(QString path) = 0;
};

}  // namespace tovrin::app
