/*
 * Both ways of opening make a fresh context, let libheif parse from its source and end in one
 * helper, which bundles source, context and primary handle into the result. A path is read through
 * callbacks over a descriptor, whose state the result keeps alive because libheif goes on reading
 * while it decodes. The Exif reader then works from that handle alone.
 */
#include "analysis/heif_file.h"

#include <libheif/heif.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "analysis/file_bytes.h"

namespace tovrin::heif {
namespace {

// An Exif item is a few KiB; a larger one is broken or hostile and not read.
constexpr size_t kMaxExifItemBytes = 16 << 20;

// libheif asks for one heif_init before use (it loads its plugins there).
// Done once per process and never undone: decoders run until the process ends.
void ensure_initialised() {
  // A function-local static is initialised once even when several threads arrive together; the
  // others wait until it is done.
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

Result<PrimaryImage, std::string> primary_of(std::unique_ptr<heif_context, ContextDeleter> context,
                                             std::shared_ptr<void> source) {
  heif_image_handle* handle = nullptr;
  const heif_error error = heif_context_get_primary_image_handle(context.get(), &handle);
  if (error.code != heif_error_Ok) return Err{std::string(error.message)};
  return PrimaryImage{std::move(source), std::move(context), std::unique_ptr<heif_image_handle, HandleDeleter>(handle)};
}

// libheif's reader over a descriptor we opened ourselves (libheif's own file
// reader would wait on a FIFO). Reads with pread, so the position is ours.
struct FileReader {
  file_bytes::OpenedFile file;
  int64_t position = 0;

  static FileReader& of(void* userdata) { return *static_cast<FileReader*>(userdata); }

  static int64_t get_position(void* userdata) { return of(userdata).position; }

  static int read(void* data, size_t size, void* userdata) {
    FileReader& self = of(userdata);
    auto* out = static_cast<uint8_t*>(data);
    size_t done = 0;
    // pread may give fewer bytes than asked, so the loop goes on from what it has. An end of file
    // before `size` bytes is a failure, and the position then stays where it was.
    while (done < size) {
      const ssize_t got =
          ::pread(self.file.fd.get(), out + done, size - done, static_cast<off_t>(self.position + int64_t(done)));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return 1;
      done += static_cast<size_t>(got);
    }
    self.position += int64_t(done);
    return 0;
  }

  // A position past the end is accepted here; the next read of any bytes there fails.
  static int seek(int64_t position, void* userdata) {
    if (position < 0) return 1;
    of(userdata).position = position;
    return 0;
  }

  // The size is the one held with the opened file and nothing is waited for: with 1000 bytes, a
  // target of 1000 is reached and 1001 is beyond the end.
  static heif_reader_grow_status wait_for_file_size(int64_t target_size, void* userdata) {
    return target_size < 0 || uint64_t(target_size) > of(userdata).file.size ? heif_reader_grow_status_size_beyond_eof
                                                                             : heif_reader_grow_status_size_reached;
  }
};

constexpr heif_reader kFileReader = {1, FileReader::get_position, FileReader::read, FileReader::seek,
                                     FileReader::wait_for_file_size};

}  // namespace

void ContextDeleter::operator()(heif_context* context) const { heif_context_free(context); }
void HandleDeleter::operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }

Result<PrimaryImage, std::string> open_primary(const std::filesystem::path& path) {
  auto opened = file_bytes::open_regular(path);
  if (!opened) return Err{std::move(opened).error()};
  // On the heap, so that the address libheif keeps as user data stays the same when the result is
  // moved.
  auto reader = std::make_shared<FileReader>(FileReader{std::move(opened).value()});
  auto context = new_context();
  const heif_error error = heif_context_read_from_reader(context.get(), &kFileReader, reader.get(), nullptr);
  // The message may live inside the context, so it is copied before the context is freed on
  // return.
  if (error.code != heif_error_Ok) return Err{std::string(error.message)};
  return primary_of(std::move(context), std::move(reader));
}

Result<PrimaryImage, std::string> open_primary(std::span<const uint8_t> bytes) {
  auto context = new_context();
  const heif_error error =
      heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr);
  if (error.code != heif_error_Ok) return Err{std::string(error.message)};
  return primary_of(std::move(context), nullptr);
}

std::optional<std::vector<uint8_t>> exif_tiff_bytes(const PrimaryImage& image) {
  heif_item_id id;
  if (heif_image_handle_get_list_of_metadata_block_IDs(image.handle.get(), "Exif", &id, 1) < 1) {
    return std::nullopt;
  }
  const size_t size = heif_image_handle_get_metadata_size(image.handle.get(), id);
  // The offset field alone takes 4 bytes; this also keeps `size - 4` below from wrapping around.
  if (size < 4 || size > kMaxExifItemBytes) return std::nullopt;
  std::vector<uint8_t> item(size);
  if (heif_image_handle_get_metadata(image.handle.get(), id, item.data()).code != heif_error_Ok) {
    return std::nullopt;
  }
  // The item starts with the big-endian offset of the TIFF header after it.
  const uint64_t offset = (uint64_t(item[0]) << 24) | (uint64_t(item[1]) << 16) | (uint64_t(item[2]) << 8) | item[3];
  // With 20 bytes and an offset of 6, 6 <= 16 holds and the first 10 bytes go, leaving 10. An
  // offset of exactly `size - 4` gives an empty vector, not nothing.
  if (offset > size - 4) return std::nullopt;
  item.erase(item.begin(), item.begin() + 4 + static_cast<ptrdiff_t>(offset));
  return item;
}

bool has_hevc_decoder() {
  // Decoders may come from plugins, which must be loaded before the question is asked.
  ensure_initialised();
  return heif_have_decoder_for_format(heif_compression_HEVC) != 0;
}

}  // namespace tovrin::heif
