#include "core/file_move.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/atomic_file.h"
#include "core/fault_point.h"
#include "core/path_parts.h"
#include "core/unique_fd.h"

namespace tovrin {

namespace {

IoError last_os_error() { return IoError::from_errno(errno); }

bool lacks_noreplace_rename(int code) { return code == EINVAL || code == ENOSYS || code == ENOTSUP; }
bool lacks_hard_links(int code) { return code == EPERM || code == ENOTSUP || code == EMLINK; }

// Ends a move whose new name `to` exists already: deletes `from`, or, when
// that fails, takes `to` away again so the file stays in exactly one place.
IoStatus remove_source_or_undo(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::unlink(from.c_str()) != 0) {
    const int code = errno;
    ::unlink(to.c_str());
    return Err{IoError::from_errno(code)};
  }
  return Ok{};
}

IoStatus link_then_unlink(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::link(from.c_str(), to.c_str()) != 0) return Err{last_os_error()};
  return remove_source_or_undo(from, to);
}

// Last resort for file systems with neither RENAME_NOREPLACE nor hard links:
// the window between the check and the rename is as short as we can make it.
IoStatus check_then_rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return Err{IoError::from_errno(EEXIST)};
  if (errno != ENOENT) return Err{last_os_error()};
  if (::rename(from.c_str(), to.c_str()) != 0) return Err{last_os_error()};
  return Ok{};
}

// Copies the rest of `in` to `out`; copy_file_range lets the kernel avoid
// the round trip through user space, and read/write covers where it can't.
IoStatus copy_contents(int in, int out) {
  constexpr std::size_t kChunk = 1 << 20;
  bool kernel_copy = true;
  std::vector<char> buffer;
  for (;;) {
    ssize_t copied;
    if (kernel_copy) {
      copied = ::copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
      if (copied < 0 &&
          (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)) {
        kernel_copy = false;
        continue;
      }
    } else {
      if (buffer.empty()) buffer.resize(kChunk);
      copied = ::read(in, buffer.data(), buffer.size());
      for (ssize_t done = 0; copied > 0 && done < copied;) {
        const ssize_t written = ::write(out, buffer.data() + done, static_cast<std::size_t>(copied - done));
        if (written < 0 && errno != EINTR) return Err{last_os_error()};
        if (written > 0) done += written;
      }
    }
    if (copied < 0) {
      if (errno == EINTR) continue;
      return Err{last_os_error()};
    }
    if (copied == 0) return Ok{};
    fault::reach("move_file.chunk_copied");
  }
}

// Fills the freshly created `out` from `in` and makes it durable, with the
// permission bits and modification time of the source.
IoStatus fill_copy(int in, const struct stat& source, UniqueFd& out) {
  if (auto copied = copy_contents(in, out.get()); !copied) return copied;
  // Best effort, as on file systems that cannot keep permission bits.
  (void)::fchmod(out.get(), source.st_mode & 07777);
  const struct timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
  (void)::futimens(out.get(), times);
  if (::fsync(out.get()) != 0) return Err{last_os_error()};
  struct stat copy;
  if (::fstat(out.get(), &copy) != 0) return Err{last_os_error()};
  if (copy.st_size != source.st_size) {
    return Err{IoError::custom(IoErrorKind::Other, "the copy's size differs from the original's")};
  }
  if (out.close() != 0) return Err{last_os_error()};
  return Ok{};
}

IoStatus move_across_volumes(const std::filesystem::path& from, const std::filesystem::path& to) {
  UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!in.valid()) return Err{last_os_error()};
  struct stat source;
  if (::fstat(in.get(), &source) != 0) return Err{last_os_error()};
  if (!S_ISREG(source.st_mode)) {
    return Err{IoError::custom(IoErrorKind::InvalidInput, "not a regular file")};
  }
  UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!out.valid()) return Err{last_os_error()};
  // From here on `to` is our own new file: every failure removes it.
  if (auto filled = fill_copy(in.get(), source, out); !filled) {
    ::unlink(to.c_str());
    return filled;
  }
  sync_folder(to.parent_path().empty() ? std::filesystem::path(".") : to.parent_path());
  fault::reach("move_file.copy_durable");
  return remove_source_or_undo(from, to);
}

IoStatus refuse_nul(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (contains_nul(from) || contains_nul(to)) {
    return Err{IoError::custom(IoErrorKind::InvalidInput, "path contains a NUL byte")};
  }
  return Ok{};
}

}  // namespace

IoStatus rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (auto refused = refuse_nul(from, to); !refused) return refused;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Ok{};
  if (!lacks_noreplace_rename(errno)) return Err{last_os_error()};
  auto linked = link_then_unlink(from, to);
  if (linked || !lacks_hard_links(linked.error().os_code)) return linked;
  return check_then_rename(from, to);
}

namespace trash {

IoStatus move_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  auto renamed = rename_no_replace(from, to);
  if (renamed || renamed.error().os_code != EXDEV) return renamed;
  return move_across_volumes(from, to);
}

}  // namespace trash
}  // namespace tovrin
