// The application trash as the trash screen and the commit reach it. Listing and changing
// entries run inside the process-wide trash lock (services/trash/trash_api.h), so they never
// interleave with a commit or the maintenance. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <exception>
#include <vector>

#include "bridge/records.h"
#include "services/settings/app_settings.h"
#include "services/trash/system_trash_opener.h"
#include "services/trash/trash_api.h"
#include "services/trash/trash_maintenance.h"

namespace tovrin::app {

class TrashService {
 public:
  virtual ~TrashService() = default;
  // Every entry, in the trash's order. Library errors reach the caller.
  virtual QCoro::Task<std::vector<bridge::TrashEntryDto>> list() = 0;
  // Deletes the entries' stored files and drops the entries.
  virtual QCoro::Task<> remove(QStringList entryIds) = 0;
  // Puts the photo back; throws TrashDriveNotConnected or TrashEntryGone (trash_api.h).
  virtual QCoro::Task<> restore(QString entryId) = 0;
  // Puts the photos back as one batch: one result per id, in order, null when the photo is
  // back, else what restore raises for it; the others go on (TrashApi::restoreAll).
  virtual QCoro::Task<std::vector<std::exception_ptr>> restoreAll(QStringList entryIds) = 0;
  // Copies the photo into `folder` (verified) and then drops the entry; answers the copy's path.
  virtual QCoro::Task<QString> restoreToFolder(bridge::TrashEntryDto entry, QString folder) = 0;
  // Whether the entry's drive is there to restore onto; never throws.
  virtual QCoro::Task<RestoreDriveCheck> checkRestoreDrive(bridge::TrashEntryDto entry) = 0;
  // Count and bytes of the entries listed in the trash (not those in the system Trash).
  virtual QCoro::Task<TrashSummary> summary() = 0;
  // Purges what `settings` let expire and the library copies no one holds; answers how many.
  virtual QCoro::Task<qint64> runMaintenance(AppSettings settings) = 0;
  // The desktop's own Trash: whether this build can open it, and opening it (never throws;
  // the answer says whether it opened and where the Trash's folder is).
  virtual bool canOpenSystemTrash() const = 0;
  virtual QCoro::Task<SystemTrashOpening> openSystemTrash() = 0;
};

}  // namespace tovrin::app
