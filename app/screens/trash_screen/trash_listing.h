// What one listing of the trash gives the trash screen: the entries it shows, in the trash's
// order, with the total size of their stored files, read once per listing.
#pragma once

#include <QtGlobal>
#include <vector>

#include "bridge/records.h"

namespace tovrin::app {

struct TrashListing {
  std::vector<bridge::TrashEntryDto> entries;  // the listed ones (isListedInTrash)
  qint64 totalBytes = 0;  // their stored files' current lengths; an unreadable one counts 0

  // Entries in the application's own trash, whose files emptying deletes.
  qsizetype appTrashCount() const;
  bool anyInSystemTrash() const { return appTrashCount() < static_cast<qsizetype>(entries.size()); }

  // Keeps the listed entries of `all` and reads one file length per kept entry: blocking
  // file-system work, for a worker thread. Thread-safe.
  static TrashListing of(std::vector<bridge::TrashEntryDto> all);
};

}  // namespace tovrin::app
