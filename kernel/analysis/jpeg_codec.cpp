// JPEG decoding and encoding through libjpeg-turbo's libjpeg interface, which
// lets us treat a truncated stream as a failure and cap the decoder's memory.
//
// libjpeg reports errors by longjmp. Every setjmp below sits in a function
// whose frame holds no C++ object with a destructor, and every C++ buffer
// lives in a caller's frame, so the jump never skips a destructor.
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "analysis/decode_limits.h"
#include "analysis/frame_storage.h"
#include "analysis/image_codecs.h"

namespace tovrin::codecs {
namespace {

// A progressive stream needs one pass per scan; real files have a few dozen.
// More is a way to keep a decoder busy for minutes, so it is refused.
constexpr int kMaxScans = 1000;

struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void fail(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

void on_error_exit(j_common_ptr cinfo) { fail(cinfo); }

// Warnings are tolerated (many cameras write slightly odd streams), except
// running out of data: a truncated file is a failure, not a grey bottom half.
void on_message(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) fail(cinfo);
}

void on_progress(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > kMaxScans) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(errors->message, sizeof errors->message, "JPEG stream has more than %d scans", kMaxScans);
    std::longjmp(errors->jump, 1);
  }
}

class Decompressor {
 public:
  explicit Decompressor(std::span<const uint8_t> bytes) : bytes_(bytes) {
    cinfo_.err = jpeg_std_error(&errors_.pub);
    errors_.pub.error_exit = on_error_exit;
    errors_.pub.emit_message = on_message;
    errors_.message[0] = '\0';
    jpeg_create_decompress(&cinfo_);
    cinfo_.mem->max_memory_to_use = static_cast<long>(decode_limits::kMaxDecodedBytes);
    progress_.progress_monitor = on_progress;
    cinfo_.progress = &progress_;
  }
  ~Decompressor() { jpeg_destroy_decompress(&cinfo_); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  // Reads the header and fixes the output colour space. False on error.
  bool read_header() {
    if (setjmp(errors_.jump)) return false;
    // Inside the jump's reach: an empty buffer is already an error here.
    jpeg_mem_src(&cinfo_, bytes_.data(), static_cast<unsigned long>(bytes_.size()));
    jpeg_read_header(&cinfo_, TRUE);
    switch (cinfo_.jpeg_color_space) {
      case JCS_GRAYSCALE:
        cinfo_.out_color_space = JCS_GRAYSCALE;
        break;
      case JCS_CMYK:
      case JCS_YCCK:
        cinfo_.out_color_space = JCS_CMYK;
        break;
      default:
        cinfo_.out_color_space = JCS_RGB;
        break;
    }
    jpeg_calc_output_dimensions(&cinfo_);
    return true;
  }

  // Starts decompressing (a progressive stream reads all its scans here).
  // False on error.
  bool start() {
    if (setjmp(errors_.jump)) return false;
    jpeg_start_decompress(&cinfo_);
    return true;
  }

  // Decodes the rows one at a time, each into the place `place_row` gives,
  // and hands each to `each_row`. False on error.
  template <typename PlaceRow, typename EachRow>
  bool read_rows(PlaceRow& place_row, EachRow& each_row) {
    if (setjmp(errors_.jump)) return false;
    while (cinfo_.output_scanline < cinfo_.output_height) {
      JSAMPROW out = place_row();
      jpeg_read_scanlines(&cinfo_, &out, 1);
      each_row(out);
    }
    jpeg_finish_decompress(&cinfo_);
    return true;
  }

  // Decodes every row into `pixels` (height rows of row_bytes). False on error.
  bool read_pixels(uint8_t* pixels, size_t row_bytes) {
    if (setjmp(errors_.jump)) return false;
    while (cinfo_.output_scanline < cinfo_.output_height) {
      JSAMPROW row = pixels + cinfo_.output_scanline * row_bytes;
      jpeg_read_scanlines(&cinfo_, &row, 1);
    }
    jpeg_finish_decompress(&cinfo_);
    return true;
  }

  const jpeg_decompress_struct& info() const { return cinfo_; }
  std::string message() const { return errors_.message; }

  // The fewest bytes the stream's data can take from the first scan on, for
  // the frame its header declares; nothing for arithmetic coding, which has
  // no such floor. A Huffman code is at least one bit, and the first scan
  // codes a symbol for every block of its components (the DC value; a
  // sequential scan adds the end of block), so it takes a bit per block.
  std::optional<uint64_t> fewest_data_bytes() const {
    if (cinfo_.arith_code) return std::nullopt;
    uint64_t blocks = 0;
    for (int c = 0; c < cinfo_.comps_in_scan; ++c) {
      const jpeg_component_info* component = cinfo_.cur_comp_info[c];
      blocks += uint64_t(component->width_in_blocks) * component->height_in_blocks;
    }
    return (blocks + 7) / 8;
  }
  // The bytes after the first scan's header.
  uint64_t data_bytes_present() const { return cinfo_.src->bytes_in_buffer; }

 private:
  std::span<const uint8_t> bytes_;
  jpeg_decompress_struct cinfo_;
  ErrorManager errors_;
  jpeg_progress_mgr progress_{};
};

// CMYK as Adobe writes it (inverted) to RGB: each colour scaled by black.
void cmyk_to_rgb(const uint8_t* cmyk, size_t pixels, uint8_t* rgb) {
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* in = &cmyk[4 * i];
    for (int c = 0; c < 3; ++c) rgb[3 * i + c] = uint8_t((in[c] * in[3] + 127) / 255);
  }
}

Image cmyk_to_rgb(uint32_t width, uint32_t height, const std::vector<uint8_t>& cmyk) {
  Image rgb{width, height, PixelLayout::Rgb8, frame_storage::take(size_t(width) * height * 3)};
  cmyk_to_rgb(cmyk.data(), size_t(width) * height, rgb.pixels.data());
  return rgb;
}

// Reads the header, checks the frame against the decoder's bound and the
// bytes present, and starts decompressing; the failure when any of it fails.
std::optional<DecodeError> start_decoding(Decompressor& decoder) {
  if (!decoder.read_header()) return DecodeError::other(decoder.message());
  const jpeg_decompress_struct& info = decoder.info();
  if (auto too_big = decode_limits::check_image_size(info.output_width, info.output_height, info.output_components)) {
    return DecodeError::other(*too_big);
  }
  // Before starting: a progressive stream's start allocates the whole frame's coefficients.
  if (const std::optional<uint64_t> needed = decoder.fewest_data_bytes()) {
    if (auto truncated = decode_limits::check_data_present("JPEG", *needed, decoder.data_bytes_present())) {
      return DecodeError::other(*truncated);
    }
  }
  if (!decoder.start()) return DecodeError::other(decoder.message());
  return std::nullopt;
}

// The compressed bytes go straight into a vector owned by the caller.
struct VectorDestination {
  jpeg_destination_mgr pub;
  std::vector<uint8_t>* out;
};

void destination_init(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  dest->out->resize(65536);
  dest->pub.next_output_byte = dest->out->data();
  dest->pub.free_in_buffer = dest->out->size();
}

boolean destination_grow(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  const size_t used = dest->out->size();
  dest->out->resize(used * 2);
  dest->pub.next_output_byte = dest->out->data() + used;
  dest->pub.free_in_buffer = dest->out->size() - used;
  return TRUE;
}

void destination_finish(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  dest->out->resize(dest->out->size() - dest->pub.free_in_buffer);
}

class Compressor {
 public:
  explicit Compressor(std::vector<uint8_t>& out) {
    cinfo_.err = jpeg_std_error(&errors_.pub);
    errors_.pub.error_exit = on_error_exit;
    errors_.message[0] = '\0';
    jpeg_create_compress(&cinfo_);
    destination_.pub.init_destination = destination_init;
    destination_.pub.empty_output_buffer = destination_grow;
    destination_.pub.term_destination = destination_finish;
    destination_.out = &out;
    cinfo_.dest = &destination_.pub;
  }
  ~Compressor() { jpeg_destroy_compress(&cinfo_); }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  bool compress(const Image& image, int quality) {
    if (setjmp(errors_.jump)) return false;
    const bool grey = image.layout == PixelLayout::Grey8;
    cinfo_.image_width = image.width;
    cinfo_.image_height = image.height;
    cinfo_.input_components = grey ? 1 : 3;
    cinfo_.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo_);
    jpeg_set_quality(&cinfo_, quality, TRUE);  // Annex K tables, IJG scaling, baseline
    for (int c = 0; c < cinfo_.num_components; ++c) {
      cinfo_.comp_info[c].h_samp_factor = 1;
      cinfo_.comp_info[c].v_samp_factor = 1;
    }
    cinfo_.optimize_coding = FALSE;  // the standard Huffman tables
    jpeg_start_compress(&cinfo_, TRUE);
    const size_t row_bytes = image.row_bytes();
    while (cinfo_.next_scanline < cinfo_.image_height) {
      JSAMPROW row = const_cast<uint8_t*>(image.pixels.data()) + cinfo_.next_scanline * row_bytes;
      jpeg_write_scanlines(&cinfo_, &row, 1);
    }
    jpeg_finish_compress(&cinfo_);
    return true;
  }

  std::string message() const { return errors_.message; }

 private:
  jpeg_compress_struct cinfo_;
  ErrorManager errors_;
  VectorDestination destination_{};
};

}  // namespace

Result<Image, DecodeError> decode_jpeg(std::span<const uint8_t> bytes) {
  Decompressor decoder(bytes);
  // The pixels are allocated only once the stream has started well, so that
  // a broken stream declaring a large frame fails without touching them.
  if (auto failed = start_decoding(decoder)) return Err{std::move(*failed)};
  const jpeg_decompress_struct& info = decoder.info();
  const uint32_t width = info.output_width, height = info.output_height;
  const int components = info.output_components;
  std::vector<uint8_t> pixels = frame_storage::take(size_t(width) * height * components);
  if (!decoder.read_pixels(pixels.data(), size_t(width) * components)) {
    return Err{DecodeError::other(decoder.message())};
  }
  if (components == 4) {
    Image rgb = cmyk_to_rgb(width, height, pixels);
    frame_storage::release(std::move(pixels));
    return rgb;
  }
  return Image{width, height, components == 1 ? PixelLayout::Grey8 : PixelLayout::Rgb8, std::move(pixels)};
}

Status<DecodeError> decode_jpeg_rows(std::span<const uint8_t> bytes, ImageRowSink& sink) {
  Decompressor decoder(bytes);
  if (auto failed = start_decoding(decoder)) return Err{std::move(*failed)};
  const jpeg_decompress_struct& info = decoder.info();
  const uint32_t width = info.output_width;
  const int components = info.output_components;
  const bool cmyk = components == 4;
  sink.begin(width, info.output_height, components == 1 ? PixelLayout::Grey8 : PixelLayout::Rgb8);
  std::vector<uint8_t> row(size_t(width) * components);
  std::vector<uint8_t> rgb(cmyk ? size_t(width) * 3 : 0);
  // Straight into the sink's own place for the row when it has one.
  auto place_row = [&] {
    uint8_t* place = cmyk ? nullptr : sink.next_row_place();
    return place != nullptr ? place : row.data();
  };
  auto each_row = [&](const uint8_t* decoded) {
    if (!cmyk) return sink.add_row(decoded);
    cmyk_to_rgb(decoded, width, rgb.data());
    sink.add_row(rgb.data());
  };
  if (!decoder.read_rows(place_row, each_row)) return Err{DecodeError::other(decoder.message())};
  return Ok{};
}

std::optional<uint64_t> jpeg_decoded_bytes(std::span<const uint8_t> bytes) {
  Decompressor decoder(bytes);
  if (!decoder.read_header()) return std::nullopt;
  const jpeg_decompress_struct& info = decoder.info();
  return uint64_t(info.output_width) * info.output_height * uint64_t(info.output_components);
}

Result<std::vector<uint8_t>, DecodeError> encode_jpeg(const Image& image, int quality) {
  if (image.layout != PixelLayout::Grey8 && image.layout != PixelLayout::Rgb8) {
    return Err{DecodeError::other("JPEG encoder takes 8-bit grey or RGB pixels only")};
  }
  std::vector<uint8_t> out;
  Compressor encoder(out);
  if (!encoder.compress(image, std::clamp(quality, 1, 100))) {
    return Err{DecodeError::other(encoder.message())};
  }
  return out;
}

}  // namespace tovrin::codecs
