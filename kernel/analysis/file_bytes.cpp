#include "analysis/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/os_error.h"

namespace tovrin::file_bytes {
namespace {

std::string too_large(uint64_t max_bytes) {
  return "file is larger than the " + std::to_string(max_bytes) + " bytes that are read whole";
}

}  // namespace

Result<OpenedFile, std::string> open_regular(const std::filesystem::path& path) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) return Err{os_error_text(errno)};
  struct stat info;
  if (::fstat(file.get(), &info) != 0) return Err{os_error_text(errno)};
  if (S_ISDIR(info.st_mode)) return Err{os_error_text(EISDIR)};
  if (!S_ISREG(info.st_mode)) return Err{std::string("not a regular file")};
  return OpenedFile{std::move(file), info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0};
}

Result<std::vector<uint8_t>, std::string> read_whole(const std::filesystem::path& path, uint64_t max_bytes) {
  auto opened = open_regular(path);
  if (!opened) return Err{std::move(opened).error()};
  const UniqueFd file = std::move(opened->fd);
  const uint64_t expected = opened->size;
  if (expected > max_bytes) return Err{too_large(max_bytes)};
  std::vector<uint8_t> bytes(expected);
  size_t filled = 0;
  // The size can change under us: read until end of file, growing within the cap.
  for (;;) {
    if (filled == bytes.size()) {
      // Full: a small read tells the usual end of the file from a file that
      // grew, before the buffer is grown (and moved) for more.
      uint8_t probe[4096];
      const ssize_t extra = ::read(file.get(), probe, sizeof probe);
      if (extra < 0 && errno == EINTR) continue;
      if (extra < 0) return Err{os_error_text(errno)};
      if (extra == 0) break;
      if (filled + uint64_t(extra) > max_bytes) return Err{too_large(max_bytes)};
      bytes.resize(std::min<uint64_t>(max_bytes, filled + uint64_t(extra) + 65536));
      std::memcpy(bytes.data() + filled, probe, size_t(extra));
      filled += size_t(extra);
      continue;
    }
    const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Err{os_error_text(errno)};
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace tovrin::file_bytes
