// Opening a HEIF file's primary image with libheif, and reading its Exif item.
// Shared by the HEIC/HEIF decoding road and the EXIF reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"

struct heif_context;
struct heif_image_handle;

namespace tovrin::heif {

struct ContextDeleter {
  void operator()(heif_context* context) const;
};
struct HandleDeleter {
  void operator()(heif_image_handle* handle) const;
};

// A parsed HEIF file and its primary image. Owns both; not shared between threads.
struct PrimaryImage {
  // What libheif reads from while decoding (the open file, for a path);
  // declared first so that it outlives the context.
  std::shared_ptr<void> source;
  std::unique_ptr<heif_context, ContextDeleter> context;
  std::unique_ptr<heif_image_handle, HandleDeleter> handle;
};

// The file's primary image, or libheif's message when the file cannot be read
// as HEIF (the system's error text, or "not a regular file" for a FIFO or a
// device, which is refused without waiting). Thread-safe (each call has its
// own context and its own descriptor).
Result<PrimaryImage, std::string> open_primary(const std::filesystem::path& path);
// The same for a buffer, which must outlive the result (it is not copied).
Result<PrimaryImage, std::string> open_primary(std::span<const uint8_t> bytes);

// The TIFF structure of the primary image's first Exif item (the item's
// leading header offset already skipped), or nothing when there is none.
std::optional<std::vector<uint8_t>> exif_tiff_bytes(const PrimaryImage& image);

// True when libheif has a decoder for HEVC-coded images.
bool has_hevc_decoder();

}  // namespace tovrin::heif
