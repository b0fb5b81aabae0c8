// Deleting a photo for good, allowed only for photos on another volume than
// the application trash (those that would not fit into it).
#pragma once

#include <filesystem>

#include "core/io_error.h"

namespace tovrin::trash {

// Deletes the regular file `photo` when it lies on another device than
// `trash_dir`. Fails with "not a regular file" (also for links), with
// "on the same drive as the trash: move it to the trash instead" when both are
// on one device or either device cannot be read (so also before the trash
// folder exists; it is not created here), or with the system's error.
// Thread-safe.
IoStatus permanently_delete_off_volume(const std::filesystem::path& photo, const std::filesystem::path& trash_dir);

}  // namespace tovrin::trash
