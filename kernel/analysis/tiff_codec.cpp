// TIFF decoding through libtiff's RGBA interface, which handles every
// photometric interpretation and bit depth, with per-call error capture.
#include <tiffio.h>

#include <bit>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

#include "analysis/decode_limits.h"
#include "analysis/file_bytes.h"
#include "analysis/frame_storage.h"
#include "analysis/image_codecs.h"

namespace tovrin::codecs {
namespace {

struct Messages {
  char first_error[512] = {0};
};

int on_error(TIFF*, void* user_data, const char* module, const char* format, va_list args) {
  auto* messages = static_cast<Messages*>(user_data);
  if (messages->first_error[0] == '\0') {
    char text[400];
    std::vsnprintf(text, sizeof text, format, args);
    std::snprintf(messages->first_error, sizeof messages->first_error, "%s%s%s",
                  module != nullptr ? module : "", module != nullptr ? ": " : "", text);
  }
  return 1;  // handled: keep libtiff from printing it
}

int on_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Frees libtiff's state without closing the descriptor, which its caller owns.
struct TiffReleaser { void operator()(TIFF* tiff) const { TIFFCleanup(tiff); } };
struct OptionsFree { void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); } };

DecodeError failure(const Messages& messages, const char* fallback) {
  return DecodeError::other(messages.first_error[0] != '\0' ? messages.first_error : fallback);
}

}  // namespace

Result<Image, DecodeError> decode_tiff(const std::filesystem::path& path) {
  Messages messages;
  std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), on_error, &messages);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), on_warning, &messages);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(),
                                      static_cast<tmsize_t>(decode_limits::kMaxDecodedBytes));
  // Opened by us, so that a FIFO is refused rather than waited on; the
  // descriptor stays ours (TiffReleaser leaves it open) and closes last.
  auto file = file_bytes::open_regular(path);
  if (!file) return Err{DecodeError::other(std::move(file).error())};
  std::unique_ptr<TIFF, TiffReleaser> tiff(
      TIFFFdOpenExt(file->fd.get(), path.c_str(), "r", options.get()));
  if (!tiff) return Err{failure(messages, "TIFF file could not be opened")};

  char reason[1024] = {0};
  TIFFRGBAImage rgba;
  if (!TIFFRGBAImageOK(tiff.get(), reason) ||
      !TIFFRGBAImageBegin(&rgba, tiff.get(), /*stop_on_error=*/1, reason)) {
    return Err{DecodeError::other(reason[0] != '\0' ? reason : "TIFF image is not supported")};
  }
  // Rows in the order stored: the orientation is applied later from EXIF.
  rgba.req_orientation = rgba.orientation;
  Image image;
  image.width = rgba.width;
  image.height = rgba.height;
  image.layout = PixelLayout::Rgba8;
  if (auto too_big = decode_limits::check_image_size(image.width, image.height, 4)) {
    TIFFRGBAImageEnd(&rgba);
    return Err{DecodeError::other(*too_big)};
  }
  image.pixels = frame_storage::take(image.row_bytes() * image.height);
  // The raster is packed ABGR words, that is R, G, B, A bytes on little-endian.
  static_assert(std::endian::native == std::endian::little);
  const int ok = TIFFRGBAImageGet(&rgba, reinterpret_cast<uint32_t*>(image.pixels.data()),
                                  image.width, image.height);
  TIFFRGBAImageEnd(&rgba);
  if (!ok) return Err{failure(messages, "TIFF image data could not be read")};
  return image;
}

}  // namespace tovrin::codecs
