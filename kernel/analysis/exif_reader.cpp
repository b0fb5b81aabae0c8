/*
 * Turns a path, a buffer or an opened HEIF image into EXIF fields. The container is located by
 * content first; a TIFF structure then goes straight to the IFD reader, while a HEIF file is
 * opened separately and its extracted TIFF bytes reach that same reader. Failure at any stage ends
 * as an absent result, without a reason.
 */
#include "analysis/exif_reader.h"

#include "analysis/exif_container.h"
#include "analysis/tiff_ifd_reader.h"

namespace tovrin::exif {
namespace {

std::optional<ExifFields> read_heif_exif(const Result<heif::PrimaryImage, std::string>& opened) {
  return opened ? read_exif(*opened) : std::nullopt;
}

// HeifInput is the path or the span behind `source`, because heif::open_primary takes that rather
// than a ByteSource.
template <typename HeifInput>
std::optional<ExifFields> read_located(const ByteSource& source, const HeifInput& heif_input) {
  const ExifLocation where = locate_exif(source);
  switch (where.kind) {
    case ExifLocation::Kind::Tiff:
      return read_tiff_fields(source, where.offset, where.length);
    case ExifLocation::Kind::Heif:
      return read_heif_exif(heif::open_primary(heif_input));
    case ExifLocation::Kind::None:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ExifFields> read_exif(const std::filesystem::path& path) {
  const auto source = FileSource::open(path);
  if (!source) return std::nullopt;
  return read_located(*source, path);
}

// The temporary source lives until the call returns, and the resulting fields own their bytes.
std::optional<ExifFields> read_exif(std::span<const uint8_t> bytes) { return read_located(SpanSource(bytes), bytes); }

std::optional<ExifFields> read_exif(const heif::PrimaryImage& image) {
  const auto tiff = heif::exif_tiff_bytes(image);
  if (!tiff) return std::nullopt;
  // The extracted bytes are themselves the TIFF structure, hence offset 0 and the full size.
  return read_tiff_fields(SpanSource(*tiff), 0, tiff->size());
}

std::optional<ExifFields> read_exif_without_heif(const ByteSource& source) {
  const ExifLocation where = locate_exif(source);
  if (where.kind != ExifLocation::Kind::Tiff) return std::nullopt;
  return read_tiff_fields(source, where.offset, where.length);
}

}  // namespace tovrin::exif
