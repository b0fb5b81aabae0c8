/*
 * Collects temporary files that are already written, and gives a group its final names once it is
 * full or the batch finishes. The mutex guards only the waiting list: a group is swapped out under
 * it and flushed after it is released, so other threads can go on adding meanwhile. Apart from
 * that, a thread-local pointer tells each thread which batch is open on it.
 */
#include "analysis/thumbnail_batch.h"

#include <set>
#include <string_view>
#include <utility>

#include "core/atomic_file.h"
#include "core/fault_point.h"

namespace tovrin::thumbnail_writer {
namespace {

thread_local ThumbnailBatch* innermost_batch = nullptr;

}  // namespace

ThumbnailBatch::~ThumbnailBatch() { finish(); }

bool ThumbnailBatch::add(const std::vector<uint8_t>& jpeg, const std::filesystem::path& path) {
  const std::string_view bytes(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
  auto temporary = write_temporary_for_later_sync(path, bytes);
  if (!temporary) return false;
  fault::reach("thumbnail_batch.written");
  std::vector<Waiting> full_group;
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back({std::move(*temporary), path});
    if (waiting_.size() >= group_size_) full_group.swap(waiting_);
  }
  make_durable(full_group);
  return true;
}

void ThumbnailBatch::finish() {
  std::vector<Waiting> group;
  {
    const std::lock_guard lock(mutex_);
    group.swap(waiting_);
  }
  make_durable(group);
}

void ThumbnailBatch::make_durable(const std::vector<Waiting>& group) {
  // A set, so that a group of 256 thumbnails in one folder costs one sync before the renames and
  // one after.
  std::set<std::filesystem::path> folders;
  for (const Waiting& waiting : group) folders.insert(waiting.path.parent_path());
  // A bare file name has an empty parent path, which stands for the current folder.
  for (const std::filesystem::path& folder : folders) sync_file_system_of(folder.empty() ? "." : folder);
  fault::reach("thumbnail_batch.synced");
  // A thumbnail that cannot be renamed is simply missing, as when it cannot be written.
  for (const Waiting& waiting : group) {
    (void)rename_into_place(waiting.temporary, waiting.path);
    fault::reach("thumbnail_batch.renamed");
  }
  // The names are durable too before the scan stores the rows that point at them.
  for (const std::filesystem::path& folder : folders) sync_folder(folder.empty() ? "." : folder);
}

// Scopes must close in the reverse order of opening, on the thread that opened them, since each
// puts back the pointer it found.
ThumbnailBatchScope::ThumbnailBatchScope(ThumbnailBatch& batch) : previous_(innermost_batch) {
  innermost_batch = &batch;
}

ThumbnailBatchScope::~ThumbnailBatchScope() { innermost_batch = previous_; }

ThumbnailBatch* current_batch() { return innermost_batch; }

}  // namespace tovrin::thumbnail_writer
