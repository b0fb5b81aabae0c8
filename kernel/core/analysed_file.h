// Whether the file at a photo's path is still the one its index row was
// analysed from, before the file is deleted on the strength of that analysis.
// Thread-safe.
#pragma once

#include <sys/stat.h>

#include "core/store.h"

namespace tovrin {

// True when `now` (a status of the file at row.path) has the row's size and,
// for a row that stores its file version, that version (device, inode,
// full-precision modification and change times); a row stored before
// versions were kept is compared by its whole-second time.
bool still_as_analysed(const PhotoRow& row, const struct stat& now);

// True when `now` has the row's size and full-precision modification time:
// the analysed content, as a move keeps it. A photo put back from the trash
// has a new change time (and inode, when it was copied) but is still the
// photo analysed when this holds.
bool same_content_as_analysed(const PhotoRow& row, const struct stat& now);

}  // namespace tovrin
