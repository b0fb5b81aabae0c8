// The library road: the decoder is chosen by the file's extension (not by its
// content), the orientation comes from the file's EXIF.
#include "analysis/decode_limits.h"
#include "analysis/decode_roads.h"
#include "analysis/exif.h"
#include "analysis/exif_reader.h"
#include "analysis/file_bytes.h"
#include "analysis/frame_storage.h"
#include "analysis/image_codecs.h"
#include "analysis/orientation.h"

namespace tovrin::decode {
namespace {

enum class Format { Jpeg, Png, Tiff, WebP, Bmp, Unknown };

Format format_of(const std::optional<std::string>& extension) {
  if (!extension) return Format::Unknown;
  const std::string& e = *extension;
  if (e == "jpg" || e == "jpeg" || e == "jpe" || e == "jfif") return Format::Jpeg;
  if (e == "png") return Format::Png;
  if (e == "tif" || e == "tiff") return Format::Tiff;
  if (e == "webp") return Format::WebP;
  if (e == "bmp" || e == "dib") return Format::Bmp;
  return Format::Unknown;
}

std::string unknown_format_message(const std::optional<std::string>& extension) {
  if (!extension) return "The image format could not be determined: the file name has no extension";
  return "The file extension \"" + *extension + "\" is not a supported image format";
}

// JPEG, PNG, WebP and BMP decode from memory; TIFF is read from its file.
Result<Image, DecodeError> decode_in_memory(Format format, std::span<const uint8_t> bytes) {
  switch (format) {
    case Format::Jpeg:
      return codecs::decode_jpeg(bytes);
    case Format::Png:
      return codecs::decode_png(bytes);
    case Format::WebP:
      return codecs::decode_webp(bytes);
    case Format::Bmp:
      return codecs::decode_bmp(bytes);
    case Format::Tiff:
    case Format::Unknown:
      break;
  }
  return Err{DecodeError::other("no in-memory decoder for this format")};
}

// Whether the orientation moves pixels: 2 to 8 do, 1 and every other value not.
bool turns(uint16_t orientation) { return orientation >= 2 && orientation <= 8; }

DecodedImage oriented(Image image, uint16_t orientation) {
  return DecodedImage{apply_orientation(std::move(image), orientation), std::nullopt};
}

uint16_t orientation_of_fields(const std::optional<exif::ExifFields>& fields) {
  return fields ? exif::orientation_of(*fields) : 1;
}

// Passes the rows on, noting the size of the image they make.
class SizeNotingSink final : public ImageRowSink {
 public:
  explicit SizeNotingSink(ImageRowSink& sink) : sink_(sink) {}
  void begin(uint32_t width, uint32_t height, PixelLayout layout) override {
    width_ = width;
    height_ = height;
    sink_.begin(width, height, layout);
  }
  void add_row(const uint8_t* row) override { sink_.add_row(row); }
  uint8_t* next_row_place() override { return sink_.next_row_place(); }

  // The metadata of the file's EXIF fields, with the size of the image given.
  PhotoMetadata metadata(const std::filesystem::path& path, const std::optional<exif::ExifFields>& fields) const {
    return exif::metadata_from_fields(fields, width_, height_, exif::file_name_text(path));
  }

 private:
  ImageRowSink& sink_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
};

// The rows of a JPEG or PNG file read whole, turned as `orientation` says.
Status<DecodeError> stream_in_memory(Format format, std::span<const uint8_t> file, uint16_t orientation,
                                     ImageRowSink& sink) {
  if (!turns(orientation)) {
    return format == Format::Jpeg ? codecs::decode_jpeg_rows(file, sink) : codecs::decode_png_rows(file, sink);
  }
  auto image = decode_in_memory(format, file);
  if (!image) return Err{std::move(image).error()};
  Image turned = apply_orientation(std::move(image).value(), orientation);
  feed_rows(turned, sink);
  frame_storage::release(std::move(turned.pixels));
  return Ok{};
}

}  // namespace

std::optional<Result<PhotoMetadata, DecodeError>> stream_library_file(const std::filesystem::path& path,
                                                                      ImageRowSink& sink) {
  const Format format = format_of(lower_extension(path));
  SizeNotingSink noting(sink);
  // The EXIF fields give the orientation first and the metadata after the rows.
  if (format == Format::Tiff) {
    const std::optional<exif::ExifFields> fields = exif::read_exif(path);
    if (turns(orientation_of_fields(fields))) return std::nullopt;
    if (auto streamed = codecs::decode_tiff_rows(path, noting); !streamed) return Err{std::move(streamed).error()};
    return noting.metadata(path, fields);
  }
  if (format != Format::Jpeg && format != Format::Png) return std::nullopt;
  auto file = file_bytes::read_whole(path, decode_limits::kMaxWholeFileBytes);
  if (!file) return Err{DecodeError::other(std::move(file).error())};
  const std::optional<exif::ExifFields> fields = exif::read_exif(*file);
  if (auto streamed = stream_in_memory(format, *file, orientation_of_fields(fields), noting); !streamed) {
    return Err{std::move(streamed).error()};
  }
  return noting.metadata(path, fields);
}

Result<DecodedImage, DecodeError> decode_library_file(const std::filesystem::path& path) {
  const auto extension = lower_extension(path);
  const Format format = format_of(extension);
  if (format == Format::Unknown) return Err{DecodeError::other(unknown_format_message(extension))};
  if (format == Format::Tiff) {
    auto image = codecs::decode_tiff(path);
    if (!image) return Err{std::move(image).error()};
    return oriented(std::move(image).value(), exif::read_orientation(path));
  }
  // The file is needed in memory anyway: read it once for pixels and EXIF.
  auto file = file_bytes::read_whole(path, decode_limits::kMaxWholeFileBytes);
  if (!file) return Err{DecodeError::other(std::move(file).error())};
  auto image = decode_in_memory(format, *file);
  if (!image) return Err{std::move(image).error()};
  return oriented(std::move(image).value(), exif::read_orientation_from_bytes(*file));
}

}  // namespace tovrin::decode
