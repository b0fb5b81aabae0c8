// What one listing of the trash gives the trash screen: the entries it shows, in the trash's
// order, with their counts and the total size of their stored files, all worked out once per
// listing on a worker thread.
#pragma once

#include <QtGlobal>
#include <vector>

#include "bridge/records.h"

namespace tovrin::app {

// What the screen's notes, summary line and empty dialog say about a listing.
struct TrashListingCounts {
  qsizetype listed = 0;      // the entries shown
  qsizetype inAppTrash = 0;  // of them, those in the application's own trash, whose files emptying deletes
  qint64 totalBytes = 0;     // their stored files' current lengths; an unreadable one counts 0

  bool anyInSystemTrash() const { return inAppTrash < listed; }
};

struct TrashListing {
  std::vector<bridge::TrashEntryDto> entries;  // the listed ones (isListedInTrash)
  TrashListingCounts counts;

  // Keeps the listed entries of `all`, counts them and reads one file length per kept entry:
  // blocking file-system work, for a worker thread. Thread-safe.
  static TrashListing of(std::vector<bridge::TrashEntryDto> all);
};

}  // namespace tovrin::app
