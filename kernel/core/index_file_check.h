// Whether an open database file is this library's index, and keeping aside
// one that is not. A damaged index (cut short, overwritten, failing SQLite's
// quick check) or a database of another program at the index's path would
// otherwise fail every scan until the user found and deleted the file, or be
// written into. Used by Store::open only; thread-safe, but the caller must
// serialise a check with the keeping aside that follows it (open_lock).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include "core/store.h"

namespace tovrin::index_file {

// Marks of the index in the database header: its application id ("TOVR"),
// and the layout version that user_version holds once the layout is complete.
// Layout 2 keeps the embedding blobs in a table of their own ("photo_features",
// by photo id): in "photos" each ~5 KB blob spilled the row onto overflow
// pages, which every read of the small columns and every rewrite of a row
// (a new group at each scan) went through.
inline constexpr int32_t kApplicationId = 0x544F5652;
inline constexpr int32_t kLayoutVersion = 2;

// The column of "photos" that held the embedding blob before layout 2; the
// layout change moves its values to "photo_features" and drops it.
inline constexpr const char* kFeaturesColumn = "visual_features";

// The columns "photos" had before layout 2 in their order, for recognising an
// index made before the header marks: the sixteen the first layout had, then
// those later layouts added (ALTER TABLE appends them in this order).
// clang-format off
inline constexpr const char* kPhotoColumns[] = {
    "id", "path", "file_size", "modified_unix", "content_hash", "pixel_hash", "embedding", "timestamp_unix",
    "gps_lat", "gps_lon", "blur_variance", "is_unusable", "is_screenshot", "keeper_score", "group_id",
    "user_decision", "visual_features", "modified_ns", "changed_ns", "file_device", "file_inode"};
// clang-format on
inline constexpr size_t kFirstLayoutColumns = 16;

struct Verdict {
  bool ours = false;
  std::string reason;  // why the file is not ours; empty when it is
};

// Reads the header marks and, for a file without them, the schema: a new
// empty database, one carrying our application id, or one holding exactly
// the index's tables and indexes (an index made before the marks existed) is
// ours. Ours is then quick-checked, once per file per process. A file that
// SQLite finds damaged or not a database is not ours; any other failure
// (busy, no permission, I/O) is the error. Writes nothing.
StoreResult<Verdict> examine(sqlite3* db, const std::filesystem::path& path);

// Moves the file at `path` to "<path>.damaged" (replacing an older one), its
// write-ahead log and journal along with it, and drops its shared-memory
// file, so that the next open starts a fresh index. Writes one line to
// stderr. Fails with the rename's error text.
Status<StoreError> keep_aside(const std::filesystem::path& path, const std::string& reason);

// Held from the check of an opened file until it is kept aside or found
// ours: two threads opening one damaged file must not both move it (the
// second would move the fresh index the first started).
std::mutex& open_lock();

}  // namespace tovrin::index_file
