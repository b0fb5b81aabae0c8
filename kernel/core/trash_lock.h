// The lock that keeps the library's trash to one writer at a time across
// processes: every read-modify-write of the manifest (a move, a restore, a
// removal, the maintenance) holds it, so two processes trashing photos at once
// never write over each other's entries. An advisory flock on "trash.lock" in
// the data folder; the lock is released when the holder is dropped or its
// process dies. Any thread may acquire one; a holder belongs to one thread.
#pragma once

#include <chrono>
#include <filesystem>

#include "core/io_error.h"
#include "core/unique_fd.h"

namespace tovrin {

// How long an operation waits for another holder before it gives up. Long
// enough for a move of a large photo from another drive.
inline constexpr std::chrono::milliseconds kTrashLockWait{30'000};

class TrashLock {
 public:
  // The lock file of the trash folder `trash_dir`: "trash.lock" beside it, in
  // the library's data folder.
  static std::filesystem::path file_for(const std::filesystem::path& trash_dir);

  // Takes the lock of `lock_file` (created when missing), waiting up to `wait`
  // while another holder has it (also one of this process). Fails with
  // trash_busy_error() when the wait ends, or with the system's error when
  // the file cannot be opened.
  static IoResult<TrashLock> acquire(const std::filesystem::path& lock_file, std::chrono::milliseconds wait);

  TrashLock(TrashLock&&) = default;
  TrashLock& operator=(TrashLock&&) = default;
  TrashLock(const TrashLock&) = delete;
  TrashLock& operator=(const TrashLock&) = delete;
  ~TrashLock() = default;  // closing the file releases the lock

 private:
  explicit TrashLock(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;
};

// The error of a wait that ended: "the trash is in use by another process".
IoError trash_busy_error();
bool is_trash_busy(const IoError& error);

}  // namespace tovrin
