// Random-access reads from a file or a memory buffer, so that the EXIF reader
// can follow offsets inside a large TIFF or RAW file without loading it whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "core/unique_fd.h"

namespace tovrin::exif {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Total length in bytes.
  virtual uint64_t size() const = 0;
  // Copies the `out.size()` bytes at `offset` into `out`. False when they are
  // not all inside the source or the read fails.
  virtual bool read(uint64_t offset, std::span<uint8_t> out) const = 0;
};

// Reads from a caller-owned buffer, which must outlive the source.
class SpanSource final : public ByteSource {
 public:
  explicit SpanSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  bool read(uint64_t offset, std::span<uint8_t> out) const override;

 private:
  std::span<const uint8_t> bytes_;
};

// Reads from an open file through an 8 KiB buffer. Not thread-safe: one
// source belongs to one call.
class FileSource final : public ByteSource {
 public:
  // The opened file, or nullptr when it cannot be opened or is not a regular file.
  static std::unique_ptr<FileSource> open(const std::filesystem::path& path);

  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, std::span<uint8_t> out) const override;

 private:
  FileSource(UniqueFd fd, uint64_t size) : fd_(std::move(fd)), size_(size) {}
  bool fill(uint64_t offset) const;

  static constexpr size_t kBufferBytes = 8192;
  UniqueFd fd_;
  uint64_t size_;
  mutable uint8_t buffer_[kBufferBytes];
  mutable uint64_t buffer_offset_ = 0;
  mutable size_t buffer_length_ = 0;
};

}  // namespace tovrin::exif
