/*
 * Lists one folder without descending and unlinks the entries that pass the name test, then the
 * caller's predicate, then the type and age test, so lstat runs only for accepted names.
 */
#include "core/stale_temporaries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "core/atomic_file.h"

namespace tovrin {
namespace {

bool is_stale_regular_file(const std::filesystem::path& path, std::chrono::seconds older_than) {
  struct stat status;
  // lstat examines a link itself, so a link to an old file is not regular and stays.
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  const auto age = std::chrono::seconds(std::time(nullptr) - status.st_mtim.tv_sec);
  // With 24 hours, an age of 86400 seconds stays and 86401 goes; a future modification time gives
  // a negative age, which still exceeds seconds::min().
  return age > older_than;
}

}  // namespace

size_t remove_stale_temporaries(const std::filesystem::path& folder,
                                const std::function<bool(std::string_view target)>& is_ours,
                                std::chrono::seconds older_than) {
  size_t removed = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& path = it->path();
    const std::string name = path.filename().native();
    const std::optional<std::string_view> target = temporary_target_name(name);
    if (!target || !is_ours(*target) || !is_stale_regular_file(path, older_than)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace tovrin
