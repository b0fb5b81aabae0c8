// What the maintenance of the application trash and the trash button need: which entries
// the trash screen lists, the sweep of library copies no commit still needs, the expiry of
// the automatic emptying, and the summary the button shows as a badge.
//
// A listed entry is one whose original path is a plain file (`deleteKindFor` is
// `tovrinTrash`); every other entry is a library copy: the export-cache copy of a library
// photo that a commit moved into the trash while the library deleted the photo.
#pragma once

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <vector>

#include "bridge/records.h"
#include "platform/clock.h"
#include "services/settings/app_settings.h"
#include "services/trash/trash_api.h"

namespace tovrin::app {

struct TrashSummary {
  qint64 count = 0;  // listed entries not in the system Trash
  qint64 bytes = 0;  // the current lengths of their trashed files

  // Reads one file length per counted entry, synchronously; a length that cannot be read
  // adds nothing. Any thread.
  static TrashSummary from(const std::vector<bridge::TrashEntryDto>& entries);

  bool operator==(const TrashSummary&) const = default;
};

// Whether the trash screen lists the entry (its original is a plain file). Thread-safe.
bool isListedInTrash(const bridge::TrashEntryDto& entry);

// The ids of entries whose Android-folder originals could not be deleted; no photo of this
// system has such an origin, so always empty.
QSet<QString> permanentlyDeleteAndroidFolderCacheOriginals();

// The whole Unix second before which a listed entry expires: now less `days` whole days of
// 86,400 s, rounded down. Days beyond what a 64-bit count of milliseconds holds give the
// lowest second, before which nothing lies. Thread-safe.
qint64 trashExpiryCutoff(const QDateTime& now, qint64 days);

// Removes, as one action of the trash lock, the library copies among `entries` whose ids are
// not in `heldLibraryCopyIds()`, in list order, and answers their number; calls nothing when
// there are none. Throws the removal's errors. UI thread.
QCoro::Task<qint64> sweepLibraryCopies(TrashApi& trash, std::vector<bridge::TrashEntryDto> entries,
                                       const Holder* held = nullptr);

// As one action of the trash lock: lists the trash, sweeps the library copies, removes the
// listed entries of moves a killed process cut short (isInterruptedTrashMove: the photo still
// in place; with them the partial copies in the trash folder), and with `autoEmptyTrashDays`
// of at least 1 removes the listed entries outside the system Trash trashed strictly before
// the cutoff. Answers the number of entries removed. A failed listing or removal is raised.
// UI thread.
QCoro::Task<qint64> runTrashMaintenance(TrashApi& trash, AppSettings settings,
                                        const platform::Clock& clock = platform::Clock::system());

// The summary of the listed entries, listing the library directly (no lock); the lengths are
// read on a worker thread. Throws a failed listing. UI thread.
QCoro::Task<TrashSummary> loadTrashSummary(TrashLibrary& library);

}  // namespace tovrin::app
