#include "core/trash_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <thread>

#include "core/path_parts.h"

namespace tovrin {

namespace {

constexpr const char* kBusyText = "the trash is in use by another process";
constexpr std::chrono::milliseconds kRetryPause{5};

// One try: true when taken, false when another holder has it.
IoResult<bool> try_lock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) return Err{IoError::from_errno(errno)};
  }
}

}  // namespace

std::filesystem::path TrashLock::file_for(const std::filesystem::path& trash_dir) {
  std::filesystem::path folder = trash_dir.lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();
  return folder.parent_path() / "trash.lock";
}

IoResult<TrashLock> TrashLock::acquire(const std::filesystem::path& lock_file, std::chrono::milliseconds wait) {
  if (contains_nul(lock_file)) return Err{IoError::custom(IoErrorKind::InvalidInput, "path contains a NUL byte")};
  // Each acquisition opens the file anew: flock locks belong to an open file,
  // so two holders in one process exclude each other as two processes do.
  UniqueFd fd(::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (!fd.valid()) return Err{IoError::from_errno(errno)};
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    auto taken = try_lock(fd.get());
    if (!taken) return Err{taken.error()};
    if (*taken) return TrashLock(std::move(fd));
    if (std::chrono::steady_clock::now() >= deadline) return Err{trash_busy_error()};
    std::this_thread::sleep_for(kRetryPause);
  }
}

IoError trash_busy_error() { return IoError::custom(IoErrorKind::Other, kBusyText); }

bool is_trash_busy(const IoError& error) { return error.os_code == 0 && error.message == kBusyText; }

}  // namespace tovrin
