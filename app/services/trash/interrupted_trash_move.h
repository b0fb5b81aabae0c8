// Trash entries that a killed move left behind. The library records a photo in the trash
// before it moves it, so that no moved photo is ever without its entry; a move to the
// application trash from another volume then copies the photo and deletes the original last.
// A process killed in between leaves the photo in place and an entry whose trashed file is
// missing, partly copied or whole: the trash would list a photo that was never taken away.
#pragma once

#include "bridge/records.h"

namespace tovrin::app {

// True when `entry` is such a leftover: a file is still at its original path, and the trash
// holds nothing of it beyond what that file holds (no trashed file while its folder is there,
// or a trashed file whose bytes all begin the file in place). A real entry whose original path
// a new file took later keeps, as its trashed file differs from that file; a file that cannot
// be read keeps the entry, and so does one whose original path is not absolute (a rebuilt
// entry that knows only the photo's name). Reads both files; any thread.
bool isInterruptedTrashMove(const bridge::TrashEntryDto& entry);

}  // namespace tovrin::app
