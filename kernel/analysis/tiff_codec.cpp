// TIFF decoding through libtiff's RGBA interface, which handles every
// photometric interpretation and bit depth, with per-call error capture.
// 8-bit RGB files in strips, which that interface only widens to RGBA, can
// also be read a scanline at a time, without ever holding the frame.
#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <optional>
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
    std::snprintf(messages->first_error, sizeof messages->first_error, "%s%s%s", module != nullptr ? module : "",
                  module != nullptr ? ": " : "", text);
  }
  return 1;  // handled: keep libtiff from printing it
}

int on_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The most bytes one coded byte of a compression expands to; nothing for
// codings without such a bound (CCITT fax, LZMA, ZSTD, WebP, ...).
std::optional<uint64_t> max_expansion(uint16_t compression) {
  switch (compression) {
    case COMPRESSION_NONE:
      return 1;
    case COMPRESSION_PACKBITS:
      return 64;  // two bytes repeat one byte 128 times
    case COMPRESSION_LZW:
      return 4096;  // a code of at least 9 bits stands for at most 4096 bytes
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE:
      return 1032;  // a 258-byte match in two bits
    case COMPRESSION_JPEG:
      return 1024;  // a bit per 8 x 8 block of samples of up to 16 bits
    default:
      return std::nullopt;
  }
}

// Frees libtiff's state without closing the descriptor, which its caller owns.
struct TiffReleaser {
  void operator()(TIFF* tiff) const { TIFFCleanup(tiff); }
};
struct OptionsFree {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// One TIFF file opened through libtiff with its RGBA reader started; libtiff's
// first error is kept for the failure.
class TiffReader {
 public:
  TiffReader() = default;
  ~TiffReader() {
    if (started_) TIFFRGBAImageEnd(&rgba_);
  }
  TiffReader(const TiffReader&) = delete;
  TiffReader& operator=(const TiffReader&) = delete;

  // Opens the file, starts the RGBA reader with rows in the order stored (the
  // orientation is applied later from EXIF) and checks the frame against the
  // decoding limit; the failure when any of it fails.
  std::optional<DecodeError> start(const std::filesystem::path& path) {
    options_.reset(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options_.get(), on_error, &messages_);
    TIFFOpenOptionsSetWarningHandlerExtR(options_.get(), on_warning, &messages_);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options_.get(), static_cast<tmsize_t>(decode_limits::kMaxDecodedBytes));
    // Opened by us, so that a FIFO is refused rather than waited on; the
    // descriptor stays ours (TiffReleaser leaves it open) and closes last.
    auto file = file_bytes::open_regular(path);
    if (!file) return DecodeError::other(std::move(file).error());
    fd_ = std::move(file->fd);
    file_size_ = file->size;
    tiff_.reset(TIFFFdOpenExt(fd_.get(), path.c_str(), "r", options_.get()));
    if (!tiff_) return failure("TIFF file could not be opened");
    char reason[1024] = {0};
    if (!TIFFRGBAImageOK(tiff_.get(), reason) ||
        !TIFFRGBAImageBegin(&rgba_, tiff_.get(), /*stop_on_error=*/1, reason)) {
      return DecodeError::other(reason[0] != '\0' ? reason : "TIFF image is not supported");
    }
    started_ = true;
    rgba_.req_orientation = rgba_.orientation;
    if (auto too_big = decode_limits::check_image_size(width(), height(), 4)) return DecodeError::other(*too_big);
    return check_strips_present();
  }

  uint32_t width() const { return rgba_.width; }
  uint32_t height() const { return rgba_.height; }

  // True when the RGBA reader would only widen the stored rows: 8-bit RGB
  // samples side by side, in strips, without alpha, by a codec that gives
  // scanlines (not JPEG, whose colour conversion the reader sets up).
  bool stores_plain_rgb() const {
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff_.get(), TIFFTAG_COMPRESSION, &compression);
    return rgba_.photometric == PHOTOMETRIC_RGB && rgba_.bitspersample == 8 && rgba_.samplesperpixel == 3 &&
           rgba_.alpha == 0 && rgba_.isContig && !TIFFIsTiled(tiff_.get()) && compression != COMPRESSION_JPEG &&
           compression != COMPRESSION_OJPEG && TIFFScanlineSize(tiff_.get()) == tmsize_t(width()) * 3;
  }

  // Every row into `raster` (width × height RGBA words). False on error.
  bool read_rgba(uint32_t* raster) { return TIFFRGBAImageGet(&rgba_, raster, width(), height()) != 0; }

  // Stored row `y` into `row`, rows taken in order. False on error.
  bool read_scanline(uint8_t* row, uint32_t y) { return TIFFReadScanline(tiff_.get(), row, y, 0) == 1; }

  DecodeError failure(const char* fallback) const {
    return DecodeError::other(messages_.first_error[0] != '\0' ? messages_.first_error : fallback);
  }

 private:
  // Refuses a directory whose strips or tiles reach past the end of the file,
  // or whose data together are too few for the rows it declares.
  std::optional<DecodeError> check_strips_present() const {
    TIFF* tiff = tiff_.get();
    const bool tiled = TIFFIsTiled(tiff);
    const uint32_t striles = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    uint64_t furthest_end = 0;
    unsigned __int128 coded = 0;
    for (uint32_t i = 0; i < striles; ++i) {
      const uint64_t offset = TIFFGetStrileOffset(tiff, i), length = TIFFGetStrileByteCount(tiff, i);
      furthest_end = std::max(furthest_end, offset > UINT64_MAX - length ? UINT64_MAX : offset + length);
      coded += length;
    }
    if (auto truncated = decode_limits::check_data_present("TIFF", furthest_end, file_size_)) {
      return DecodeError::other(*truncated);
    }
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const std::optional<uint64_t> expansion = max_expansion(compression);
    if (!expansion) return std::nullopt;
    const unsigned __int128 stored = tiled ? static_cast<unsigned __int128>(TIFFTileSize64(tiff)) * striles
                                           : static_cast<unsigned __int128>(TIFFScanlineSize64(tiff)) * height() *
                                                 (rgba_.isContig ? 1 : rgba_.samplesperpixel);
    const uint64_t needed = decode_limits::fewest_coded_bytes(stored, *expansion);
    if (auto truncated =
            decode_limits::check_data_present("TIFF", needed, decode_limits::fewest_coded_bytes(coded, 1))) {
      return DecodeError::other(*truncated);
    }
    return std::nullopt;
  }

  Messages messages_;
  std::unique_ptr<TIFFOpenOptions, OptionsFree> options_;
  UniqueFd fd_;
  uint64_t file_size_ = 0;
  std::unique_ptr<TIFF, TiffReleaser> tiff_;
  TIFFRGBAImage rgba_{};
  bool started_ = false;
};

// An 8-bit RGB row as the RGBA reader gives it: alpha 255.
void widen_rgb(const uint8_t* rgb, uint32_t width, uint8_t* rgba) {
  for (uint32_t x = 0; x < width; ++x, rgb += 3, rgba += 4) {
    rgba[0] = rgb[0];
    rgba[1] = rgb[1];
    rgba[2] = rgb[2];
    rgba[3] = 255;
  }
}

// Hands a plain RGB file's rows to `sink` as decode_tiff gives them. False
// when the file is not plain RGB or fails on the way.
bool stream_plain_rgb(const std::filesystem::path& path, ImageRowSink& sink) {
  TiffReader reader;
  if (reader.start(path) || !reader.stores_plain_rgb()) return false;
  const uint32_t width = reader.width();
  std::vector<uint8_t> stored(size_t(width) * 3);
  std::vector<uint8_t> widened(size_t(width) * 4);
  sink.begin(width, reader.height(), PixelLayout::Rgba8);
  for (uint32_t y = 0; y < reader.height(); ++y) {
    if (!reader.read_scanline(stored.data(), y)) return false;
    widen_rgb(stored.data(), width, widened.data());
    sink.add_row(widened.data());
  }
  return true;
}

}  // namespace

Result<Image, DecodeError> decode_tiff(const std::filesystem::path& path) {
  TiffReader reader;
  if (auto failed = reader.start(path)) return Err{std::move(*failed)};
  Image image{reader.width(), reader.height(), PixelLayout::Rgba8, {}};
  image.pixels = frame_storage::take(image.row_bytes() * image.height);
  // The raster is packed ABGR words, that is R, G, B, A bytes on little-endian.
  static_assert(std::endian::native == std::endian::little);
  if (!reader.read_rgba(reinterpret_cast<uint32_t*>(image.pixels.data()))) {
    return Err{reader.failure("TIFF image data could not be read")};
  }
  return image;
}

Status<DecodeError> decode_tiff_rows(const std::filesystem::path& path, ImageRowSink& sink) {
  if (stream_plain_rgb(path, sink)) return Ok{};
  // Every other file is decoded whole; so is a plain one that failed, which
  // must fail as decoding it whole does (libtiff's messages name the row it
  // stopped at, the strip's first when it decodes a strip at once). A sink
  // begun already starts over.
  auto image = decode_tiff(path);
  if (!image) return Err{std::move(image).error()};
  feed_rows(*image, sink);
  frame_storage::release(std::move(image->pixels));
  return Ok{};
}

}  // namespace tovrin::codecs
