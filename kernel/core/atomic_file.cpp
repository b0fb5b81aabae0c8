/*
 * Builds file replacement from three steps: write a uniquely named sibling, get its bytes to disk,
 * rename it over the target. write_file_atomically does all three for one file. A batch instead
 * collects temporaries from write_temporary_for_later_sync, calls sync_file_system_of once and
 * only then rename_into_place for each; renaming before that sync could leave a name whose content
 * is lost in a crash. temporary_target_name parses the names temporary_sibling makes, so the two
 * must change together.
 */
#include "core/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "core/fault_point.h"
#include "core/unique_fd.h"

namespace tovrin {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

std::filesystem::path temporary_sibling(const std::filesystem::path& path) {
  static std::atomic<unsigned long> counter{0};
  // For "a.json" in process 412 the first name is ".a.json.tmp-412-0". The process id and counter
  // keep concurrent writers apart, and staying in the target's folder lets the rename replace it
  // in one step.
  std::string name = "." + path.filename().native() + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1));
  return path.parent_path() / name;
}

bool is_decimal(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

IoStatus write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Err{IoError::from_errno(errno)};
    }
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return Ok{};
}

}  // namespace

std::optional<std::string_view> temporary_target_name(std::string_view name) {
  const size_t mark = name.rfind(kTemporaryMark);
  // A mark below 2 would leave no target name between the leading dot and the mark. ".a.tmp-12-3"
  // has its mark at 2 and yields "a".
  if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) return std::nullopt;
  const std::string_view numbers = name.substr(mark + kTemporaryMark.size());
  const size_t dash = numbers.find('-');
  if (dash == std::string_view::npos || !is_decimal(numbers.substr(0, dash)) || !is_decimal(numbers.substr(dash + 1))) {
    return std::nullopt;
  }
  return name.substr(1, mark - 1);
}

namespace {

IoStatus write_new_file(const std::filesystem::path& path, std::string_view bytes, bool wait_for_disk) {
  // O_EXCL makes an existing file or symbolic link an error, so nothing already there is
  // overwritten.
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!fd.valid()) return Err{IoError::from_errno(errno)};
  if (auto written = write_all(fd.get(), bytes); !written) return written;
  if (wait_for_disk) {
    if (::fsync(fd.get()) != 0) return Err{IoError::from_errno(errno)};
  } else {
    // Best effort: the data is on its way before the batch's sync_file_system_of
    // makes it durable.
    (void)::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  // Closing can report a write error that was delayed until then, so its result counts too.
  if (fd.close() != 0) return Err{IoError::from_errno(errno)};
  return Ok{};
}

}  // namespace

IoStatus write_new_file_durably(const std::filesystem::path& path, std::string_view bytes) {
  return write_new_file(path, bytes, /*wait_for_disk=*/true);
}

IoStatus write_new_file_for_later_sync(const std::filesystem::path& path, std::string_view bytes) {
  return write_new_file(path, bytes, /*wait_for_disk=*/false);
}

IoStatus write_file_atomically(const std::filesystem::path& path, std::string_view bytes, Durability durability) {
  const std::filesystem::path temporary = temporary_sibling(path);
  if (auto written = write_new_file_durably(temporary, bytes); !written) {
    // AlreadyExists means this call did not create the file, so it is not ours to delete.
    if (written.error().kind != IoErrorKind::AlreadyExists) ::unlink(temporary.c_str());
    return written;
  }
  fault::reach("atomic_write.temporary_synced");
  if (auto renamed = rename_into_place(temporary, path); !renamed) return renamed;
  if (durability == Durability::Durable)
    sync_folder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
  return Ok{};
}

IoResult<std::filesystem::path> write_temporary_for_later_sync(const std::filesystem::path& path,
                                                               std::string_view bytes) {
  std::filesystem::path temporary = temporary_sibling(path);
  if (auto written = write_new_file_for_later_sync(temporary, bytes); !written) {
    if (written.error().kind != IoErrorKind::AlreadyExists) ::unlink(temporary.c_str());
    return Err{std::move(written).error()};
  }
  return temporary;
}

IoStatus rename_into_place(const std::filesystem::path& temporary, const std::filesystem::path& path) {
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    // Saved first, because the unlink may overwrite errno.
    const int code = errno;
    ::unlink(temporary.c_str());
    return Err{IoError::from_errno(code)};
  }
  return Ok{};
}

void sync_folder(const std::filesystem::path& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

void sync_file_system_of(const std::filesystem::path& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return;
  if (::syncfs(fd.get()) != 0) ::fsync(fd.get());
}

}  // namespace tovrin
