/*
 * Scales a photo to its thumbnail size, converts it to 8-bit RGB, reduces that to one channel for
 * a grey source and encodes it in memory. Only finished JPEG bytes reach the disk step, which
 * hands them to the batch open on the calling thread or else writes the file atomically by itself.
 * Failures come back as an empty optional or false.
 */
#include "analysis/thumbnail_writer.h"

#include <sys/stat.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "analysis/pixel_convert.h"
#include "analysis/resize.h"
#include "analysis/thumbnail_batch.h"
#include "core/atomic_file.h"

namespace tovrin::thumbnail_writer {
namespace {

bool is_grey(PixelLayout layout) {
  return layout == PixelLayout::Grey8 || layout == PixelLayout::GreyAlpha8 || layout == PixelLayout::Grey16 ||
         layout == PixelLayout::GreyAlpha16;
}

// The first of every three samples of an RGB rendering of a grey image.
Image grey_of(const Image& rgb) {
  Image grey = Image::blank(rgb.width, rgb.height, PixelLayout::Grey8);
  for (size_t i = 0; i < grey.pixels.size(); ++i) grey.pixels[i] = rgb.pixels[3 * i];
  return grey;
}

std::optional<std::vector<uint8_t>> encode_jpeg(const Image& image) {
  const bool grey = image.layout == PixelLayout::Grey8;
  // The deleter destroys the compressor on every return path.
  std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitCompress(), tjDestroy);
  if (!handle) return std::nullopt;
  unsigned char* jpeg = nullptr;
  unsigned long jpeg_size = 0;
  // With a null buffer and no flags TurboJPEG allocates the output itself, so it has to be
  // released with tjFree, after the copy into the vector. The pitch of 0 means rows without
  // padding.
  const int rc = tjCompress2(handle.get(), image.pixels.data(), int(image.width), 0, int(image.height),
                             grey ? TJPF_GRAY : TJPF_RGB, &jpeg, &jpeg_size, grey ? TJSAMP_GRAY : TJSAMP_420,
                             THUMBNAIL_QUALITY, 0);
  std::optional<std::vector<uint8_t>> bytes;
  if (rc == 0) bytes.emplace(jpeg, jpeg + jpeg_size);
  tjFree(jpeg);
  return bytes;
}

}  // namespace

Size fitted_size(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return {0, 0};
  // The smaller ratio makes both sides fit: 4000 x 3000 gives 0.08 and so 320 x 240. For 10000 x
  // 10 the short side would round from 0.32 to 0, which the lower bound of 1 prevents.
  const double ratio = std::min(double(THUMBNAIL_SIDE) / width, double(THUMBNAIL_SIDE) / height);
  auto side = [&](uint32_t v) { return std::max<uint32_t>(1, uint32_t(std::round(v * ratio))); };
  return {side(width), side(height)};
}

std::optional<std::vector<uint8_t>> render_thumbnail(const Image& image) {
  if (image.empty()) return std::nullopt;
  const Size size = fitted_size(image.width, image.height);
  return render_scaled_thumbnail(resize::box_thumbnail(image, size.width, size.height), image.layout);
}

std::optional<std::vector<uint8_t>> render_scaled_thumbnail(const Image& scaled, PixelLayout source_layout) {
  if (scaled.empty()) return std::nullopt;
  const Image rgb = to_rgb8(scaled);
  // Greyness is taken from the source layout, not from that of the scaled image passed in.
  return encode_jpeg(is_grey(source_layout) ? grey_of(rgb) : rgb);
}

bool anything_at(const std::filesystem::path& path) {
  struct stat existing;
  // lstat does not follow links, so a dangling link counts as present.
  return ::lstat(path.c_str(), &existing) == 0;
}

bool write_thumbnail_file(const std::vector<uint8_t>& jpeg, const std::filesystem::path& path) {
  if (ThumbnailBatch* batch = current_batch()) return batch->add(jpeg, path);
  const std::string_view bytes(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
  // A thumbnail lost in a crash is simply written at the next scan.
  return write_file_atomically(path, bytes, Durability::ContentOnly).ok();
}

bool write_thumbnail_if_missing(const Image& image, const std::filesystem::path& path) {
  // Looking first spares the scaling and encoding when the name is taken; false therefore also
  // means that nothing needed writing.
  if (anything_at(path)) return false;
  const std::optional<std::vector<uint8_t>> jpeg = render_thumbnail(image);
  return jpeg && write_thumbnail_file(*jpeg, path);
}

}  // namespace tovrin::thumbnail_writer
