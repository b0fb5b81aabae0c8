/*
 * Reports each event to stderr first, then appends it with a UTC time to a log beside the trash
 * folder, renaming a log that has grown too large beforehand. A failure in the file steps is
 * dropped, leaving the stderr line as the only record.
 */
#include "core/trash_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "core/path_parts.h"
#include "core/unique_fd.h"

namespace tovrin::trash {

namespace {

constexpr off_t kRotateAt = 1 << 20;

std::string utc_now() {
  const std::time_t now = std::time(nullptr);
  struct tm utc {};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

std::filesystem::path log_file_for(const std::filesystem::path& trash_dir) {
  std::filesystem::path folder = trash_dir.lexically_normal();
  // A trailing slash leaves an empty last component: without this step "data/trash/" would give
  // "data/trash/trash.log", inside the trash folder.
  if (!folder.has_filename()) folder = folder.parent_path();
  return folder.parent_path() / "trash.log";
}

void log_event(const std::filesystem::path& trash_dir, std::string_view event) {
  std::fprintf(stderr, "tovrin trash: %.*s\n", static_cast<int>(event.size()), event.data());
  const std::filesystem::path file = log_file_for(trash_dir);
  if (contains_nul(file)) return;
  struct stat st;
  // The size is tested before the append, so a log can end slightly above the limit until the next
  // event.
  if (::stat(file.c_str(), &st) == 0 && st.st_size > kRotateAt) {
    (void)::rename(file.c_str(), (file.native() + ".1").c_str());
  }
  UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
  if (!fd.valid()) return;
  std::string line = utc_now() + " ";
  line.append(event);
  line += '\n';
  (void)!::write(fd.get(), line.data(), line.size());
}

}  // namespace tovrin::trash
