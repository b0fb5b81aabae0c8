#include "analysis/heif_file.h"

#include <libheif/heif.h>

#include <cstring>


namespace tovrin::heif {
namespace {

// An Exif item is a few KiB; a larger one is broken or hostile and not read.
constexpr size_t kMaxExifItemBytes = 16 << 20;

// libheif asks for one heif_init before use (it loads its plugins there).
// Done once per process and never undone: decoders run until the process ends.
void ensure_initialised() {
  static const bool initialised = [] {
    heif_init(nullptr);
    return true;
  }();
  (void)initialised;
}

std::unique_ptr<heif_context, ContextDeleter> new_context() {
  ensure_initialised();
  return std::unique_ptr<heif_context, ContextDeleter>(heif_context_alloc());
}

Result<PrimaryImage, std::string> primary_of(std::unique_ptr<heif_context, ContextDeleter> context) {
  heif_image_handle* handle = nullptr;
  const heif_error error = heif_context_get_primary_image_handle(context.get(), &handle);
  if (error.code != heif_error_Ok) return Err{std::string(error.message)};
  return PrimaryImage{std::move(context),
                      std::unique_ptr<heif_image_handle, HandleDeleter>(handle)};
}

}  // namespace

void ContextDeleter::operator()(heif_context* context) const { heif_context_free(context); }
void HandleDeleter::operator()(heif_image_handle* handle) const {
  heif_image_handle_release(handle);
}

Result<PrimaryImage, std::string> open_primary(const std::filesystem::path& path) {
  auto context = new_context();
  const heif_error error = heif_context_read_from_file(context.get(), path.c_str(), nullptr);
  if (error.code != heif_error_Ok) return Err{std::string(error.message)};
  return primary_of(std::move(context));
}

Result<PrimaryImage, std::string> open_primary(std::span<const uint8_t> bytes) {
  auto context = new_context();
  const heif_error error = heif_context_read_from_memory_without_copy(
      context.get(), bytes.data(), bytes.size(), nullptr);
  if (error.code != heif_error_Ok) return Err{std::string(error.message)};
  return primary_of(std::move(context));
}

std::optional<std::vector<uint8_t>> exif_tiff_bytes(const PrimaryImage& image) {
  heif_item_id id;
  if (heif_image_handle_get_list_of_metadata_block_IDs(image.handle.get(), "Exif", &id, 1) < 1) {
    return std::nullopt;
  }
  const size_t size = heif_image_handle_get_metadata_size(image.handle.get(), id);
  if (size < 4 || size > kMaxExifItemBytes) return std::nullopt;
  std::vector<uint8_t> item(size);
  if (heif_image_handle_get_metadata(image.handle.get(), id, item.data()).code != heif_error_Ok) {
    return std::nullopt;
  }
  // The item starts with the big-endian offset of the TIFF header after it.
  const uint64_t offset = (uint64_t(item[0]) << 24) | (uint64_t(item[1]) << 16) |
                          (uint64_t(item[2]) << 8) | item[3];
  if (offset > size - 4) return std::nullopt;
  item.erase(item.begin(), item.begin() + 4 + static_cast<ptrdiff_t>(offset));
  return item;
}

bool has_hevc_decoder() {
  ensure_initialised();
  return heif_have_decoder_for_format(heif_compression_HEVC) != 0;
}

}  // namespace tovrin::heif
