// Thumbnail files of a scan made durable together. Each thumbnail must never
// be under its name with partial content after a crash (a file that is there
// is never written again), which takes a flush to disk before its rename; a
// flush per thumbnail costs more than analysing a photo on some machines. In
// a batch each thumbnail goes to a temporary file beside its place without
// waiting for the disk, and a group of them is renamed into place after one
// flush of the file system; one sync of the folder then makes the names
// durable, as each thumbnail's own was. A crash before the renames leaves
// temporary files only, which the next scan removes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

namespace tovrin::thumbnail_writer {

class ThumbnailBatch {
 public:
  // Thumbnails made durable by one flush, unless the batch finishes first.
  static constexpr size_t kGroupSize = 256;

  explicit ThumbnailBatch(size_t group_size = kGroupSize) : group_size_(group_size) {}
  // Finishes what is still waiting.
  ~ThumbnailBatch();
  ThumbnailBatch(const ThumbnailBatch&) = delete;
  ThumbnailBatch& operator=(const ThumbnailBatch&) = delete;

  // Writes `jpeg` for `path` into the batch; once a group is full, the call
  // that filled it flushes and renames the group. False when the temporary
  // file could not be written (none is left). Thread-safe.
  bool add(const std::vector<uint8_t>& jpeg, const std::filesystem::path& path);

  // Flushes and renames every thumbnail added so far. Thread-safe.
  void finish();

 private:
  struct Waiting {
    std::filesystem::path temporary;
    std::filesystem::path path;
  };
  static void make_durable(const std::vector<Waiting>& group);

  const size_t group_size_;
  std::mutex mutex_;
  std::vector<Waiting> waiting_;
};

// While a scope is open on a thread, write_thumbnail_file there writes into
// its batch. Scopes nest.
class ThumbnailBatchScope {
 public:
  explicit ThumbnailBatchScope(ThumbnailBatch& batch);
  ~ThumbnailBatchScope();
  ThumbnailBatchScope(const ThumbnailBatchScope&) = delete;
  ThumbnailBatchScope& operator=(const ThumbnailBatchScope&) = delete;

 private:
  ThumbnailBatch* previous_;
};

// The batch of the innermost scope open on this thread, or nullptr.
ThumbnailBatch* current_batch();

}  // namespace tovrin::thumbnail_writer
