// PNG decoding through libpng. libpng reports errors by longjmp: the setjmp
// calls sit in functions whose frames hold no C++ object with a destructor,
// and the pixel buffer lives in the caller's frame.
#include <png.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/decode_limits.h"
#include "analysis/frame_storage.h"
#include "analysis/image_codecs.h"

namespace tovrin::codecs {
namespace {

// Ancillary chunks (text, ICC profiles, ...) may not grow past this.
constexpr png_alloc_size_t kMaxChunkBytes = 16 << 20;

// The most bytes deflate can expand one coded byte to: a 258-byte match
// coded in two bits.
constexpr uint64_t kMaxDeflateExpansion = 1032;

struct ReadState {
  std::span<const uint8_t> bytes;
  size_t position = 0;
  char message[256] = {0};
};

void on_error(png_structp png, png_const_charp message) {
  auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
  auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
  if (length > state->bytes.size() - state->position) png_error(png, "Read Error: file truncated");
  std::memcpy(out, state->bytes.data() + state->position, length);
  state->position += length;
}

class PngReader {
 public:
  explicit PngReader(std::span<const uint8_t> bytes) {
    state_.bytes = bytes;
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state_, on_error, on_warning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // Reads the header and sets the transformations to 8- or 16-bit grey, grey
  // with alpha, RGB or RGBA. False on error.
  bool read_header() {
    if (png_ == nullptr || info_ == nullptr) {
      std::snprintf(state_.message, sizeof state_.message, "libpng could not start");
      return false;
    }
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_read_fn(png_, &state_, read_bytes);
    png_set_chunk_malloc_max(png_, kMaxChunkBytes);
    png_read_info(png_, info_);
    const int colour = png_get_color_type(png_, info_);
    const int depth = png_get_bit_depth(png_, info_);
    // The filtered rows as stored, before any transformation widens them.
    stored_bytes_ = static_cast<unsigned __int128>(height()) *
                    (1 + (uint64_t(width()) * png_get_channels(png_, info_) * uint64_t(depth) + 7) / 8);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png_);
    if (png_get_valid(png_, info_, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png_);
    if (depth == 16 && std::endian::native == std::endian::little) png_set_swap(png_);
    png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    return true;
  }

  // Decodes every row (pointers to each row of the caller's buffer). False on error.
  bool read_rows(png_bytep* rows) {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_read_image(png_, rows);
    png_read_end(png_, nullptr);
    return true;
  }

  // Decodes the rows of a file that is not interlaced one at a time, each
  // into the place `place_row` gives, and hands each to `each_row`, as
  // read_rows does them. False on error.
  template <typename PlaceRow, typename EachRow>
  bool read_rows_one_by_one(PlaceRow& place_row, EachRow& each_row) {
    if (setjmp(png_jmpbuf(png_))) return false;
    for (uint32_t y = 0; y < height(); ++y) {
      png_bytep row = place_row();
      png_read_row(png_, row, nullptr);
      each_row(row);
    }
    png_read_end(png_, nullptr);
    return true;
  }

  bool interlaced() const { return png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE; }

  uint32_t width() const { return png_get_image_width(png_, info_); }
  uint32_t height() const { return png_get_image_height(png_, info_); }
  int channels() const { return png_get_channels(png_, info_); }
  int depth() const { return png_get_bit_depth(png_, info_); }
  std::string message() const { return state_.message; }
  // The bytes of the file's rows once inflated (an interlaced file's are no
  // fewer), as the header declares them.
  unsigned __int128 stored_bytes() const { return stored_bytes_; }

 private:
  ReadState state_;
  unsigned __int128 stored_bytes_ = 0;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

PixelLayout layout_for(int channels, bool sixteen) {
  switch (channels) {
    case 1:
      return sixteen ? PixelLayout::Grey16 : PixelLayout::Grey8;
    case 2:
      return sixteen ? PixelLayout::GreyAlpha16 : PixelLayout::GreyAlpha8;
    case 3:
      return sixteen ? PixelLayout::Rgb16 : PixelLayout::Rgb8;
    default:
      return sixteen ? PixelLayout::Rgba16 : PixelLayout::Rgba8;
  }
}

// Reads the header and checks the frame against the decoding limit and the
// bytes present: the image without its pixels, or the failure.
Result<Image, DecodeError> start_decoding(PngReader& reader, std::span<const uint8_t> bytes) {
  if (!reader.read_header()) return Err{DecodeError::other(reader.message())};
  Image image;
  image.width = reader.width();
  image.height = reader.height();
  image.layout = layout_for(reader.channels(), reader.depth() == 16);
  if (auto too_big = decode_limits::check_image_size(image.width, image.height, bytes_per_pixel(image.layout))) {
    return Err{DecodeError::other(*too_big)};
  }
  const uint64_t needed = decode_limits::fewest_coded_bytes(reader.stored_bytes(), kMaxDeflateExpansion);
  if (auto truncated = decode_limits::check_data_present("PNG", needed, bytes.size())) {
    return Err{DecodeError::other(*truncated)};
  }
  return image;
}

}  // namespace

Result<Image, DecodeError> decode_png(std::span<const uint8_t> bytes) {
  PngReader reader(bytes);
  auto started = start_decoding(reader, bytes);
  if (!started) return Err{std::move(started).error()};
  Image image = std::move(started).value();
  image.pixels = frame_storage::take(image.row_bytes() * image.height);
  std::vector<png_bytep> rows(image.height);
  for (uint32_t y = 0; y < image.height; ++y) rows[y] = image.pixels.data() + y * image.row_bytes();
  if (!reader.read_rows(rows.data())) return Err{DecodeError::other(reader.message())};
  return image;
}

Status<DecodeError> decode_png_rows(std::span<const uint8_t> bytes, ImageRowSink& sink) {
  PngReader reader(bytes);
  auto started = start_decoding(reader, bytes);
  if (!started) return Err{std::move(started).error()};
  if (reader.interlaced()) {
    // Every pass fills in rows all over the frame.
    auto image = decode_png(bytes);
    if (!image) return Err{std::move(image).error()};
    feed_rows(*image, sink);
    frame_storage::release(std::move(image->pixels));
    return Ok{};
  }
  const Image& image = started.value();
  sink.begin(image.width, image.height, image.layout);
  std::vector<uint8_t> row(image.row_bytes());
  // Straight into the sink's own place for the row when it has one.
  auto place_row = [&] {
    uint8_t* place = sink.next_row_place();
    return place != nullptr ? place : row.data();
  };
  auto each_row = [&](const uint8_t* decoded) { sink.add_row(decoded); };
  if (!reader.read_rows_one_by_one(place_row, each_row)) return Err{DecodeError::other(reader.message())};
  return Ok{};
}

}  // namespace tovrin::codecs
