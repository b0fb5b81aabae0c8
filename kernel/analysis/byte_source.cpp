/*
 * Copies byte ranges out of memory or a file, refusing a range that passes the end before copying
 * anything. The file source keeps one window of the file in its buffer and refills it whenever the
 * next byte wanted lies outside, so even const reads change shared state.
 */
#include "analysis/byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "analysis/file_bytes.h"

namespace tovrin::exif {
namespace {

// Subtracts instead of adding, so a huge offset cannot wrap round. With size 100, offset 90 and
// length 20 fail, as 20 > 10.
bool inside(uint64_t offset, uint64_t length, uint64_t size) { return offset <= size && length <= size - offset; }

}  // namespace

bool SpanSource::read(uint64_t offset, std::span<uint8_t> out) const {
  if (!inside(offset, out.size(), bytes_.size())) return false;
  // An empty span may hold a null pointer, which memcpy must not get.
  if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
  return true;
}

std::unique_ptr<FileSource> FileSource::open(const std::filesystem::path& path) {
  auto opened = file_bytes::open_regular(path);
  if (!opened) return nullptr;
  return std::unique_ptr<FileSource>(new FileSource(std::move(opened->fd), opened->size));
}

bool FileSource::fill(uint64_t offset) const {
  buffer_offset_ = offset;
  // Emptied first, so that after a failed read only bytes really received count as buffered.
  buffer_length_ = 0;
  while (buffer_length_ < kBufferBytes) {
    const ssize_t got = ::pread(fd_.get(), buffer_ + buffer_length_, kBufferBytes - buffer_length_,
                                static_cast<off_t>(offset + buffer_length_));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    // End of file leaves a shorter window and still succeeds.
    if (got == 0) break;
    buffer_length_ += static_cast<size_t>(got);
  }
  return true;
}

bool FileSource::read(uint64_t offset, std::span<uint8_t> out) const {
  if (!inside(offset, out.size(), size_)) return false;
  size_t done = 0;
  while (done < out.size()) {
    const uint64_t at = offset + done;
    if (at < buffer_offset_ || at >= buffer_offset_ + buffer_length_) {
      // An empty window means the file ended before its recorded size; going on would loop
      // forever. `out` may be partly written by then.
      if (!fill(at) || buffer_length_ == 0) return false;
    }
    const size_t from = static_cast<size_t>(at - buffer_offset_);
    // With a full window at 0, 100 bytes at 8150 take 42 here and 58 after a refill at 8192.
    const size_t n = std::min(out.size() - done, buffer_length_ - from);
    std::memcpy(out.data() + done, buffer_ + from, n);
    done += n;
  }
  return true;
}

}  // namespace tovrin::exif
