// Moving a photo without ever replacing another file, also across volumes.
#pragma once

#include <filesystem>

#include "core/io_error.h"

namespace tovrin {

// Renames `from` to `to`, failing with an already-exists error instead of
// replacing a file at `to`. Uses renameat2(RENAME_NOREPLACE); on a file system
// that lacks it, a hard link and unlink; where neither exists, a check just
// before a plain rename. Fails with EXDEV when the two lie on different volumes.
IoStatus rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

namespace trash {

// Moves the file `from` to `to`, which must not exist yet.
// Within a volume: a rename. Across volumes: the file is copied into a new
// file at `to` (created exclusively, permission bits and modification time
// kept), flushed to disk and checked for size; only then is `from` deleted.
// On any failure `from` is untouched and no partial copy is left at `to`.
// Returns the first error met. Thread-safe for different paths.
IoStatus move_file(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace trash
}  // namespace tovrin
