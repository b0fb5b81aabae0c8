// Small images for the decoding tests, encoded by the tests themselves with the
// same libraries the decoders use (JPEG through support/image_files.h).
#pragma once

#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/image.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace tovrin::testing {

using Rgb = std::array<uint8_t, 3>;

// Block colours of the pattern: far apart, so lossy coding keeps them apart.
inline constexpr std::array<Rgb, 6> kPatternColours = {
    {{230, 20, 20}, {20, 200, 20}, {20, 20, 230}, {240, 240, 30}, {20, 220, 220}, {10, 10, 10}}};
inline constexpr uint32_t kBlock = 16;

// A 3 x 2 grid of 16-pixel blocks in distinct colours (48 x 32): no turn or
// mirror of it looks like another.
inline Image pattern_image(PixelLayout layout = PixelLayout::Rgb8) {
  const int channels = channel_count(layout);
  Image image = Image::blank(3 * kBlock, 2 * kBlock, layout);
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      const Rgb& c = kPatternColours[(y / kBlock) * 3 + x / kBlock];
      uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * channels];
      for (int k = 0; k < std::min(channels, 3); ++k) p[k] = c[k];
      if (channels == 4) p[3] = 128;
    }
  }
  return image;
}

// The colour at the centre of each block, row by row (an 8-bit RGB or RGBA image).
inline std::vector<Rgb> block_colours(const Image& image) {
  std::vector<Rgb> out;
  const int channels = channel_count(image.layout);
  for (uint32_t by = 0; by < image.height / kBlock; ++by) {
    for (uint32_t bx = 0; bx < image.width / kBlock; ++bx) {
      const size_t i = (size_t(by * kBlock + kBlock / 2) * image.width + bx * kBlock + kBlock / 2);
      const uint8_t* p = &image.pixels[i * channels];
      out.push_back(channels >= 3 ? Rgb{p[0], p[1], p[2]} : Rgb{p[0], p[0], p[0]});
    }
  }
  return out;
}

// True when every block colour is within `tolerance` per channel.
inline bool same_blocks(const std::vector<Rgb>& a, const std::vector<Rgb>& b, int tolerance) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int(a[i][c]) - int(b[i][c])) > tolerance) return false;
    }
  }
  return true;
}

// `bytes` written to `name` in `dir`; returns the file's path.
inline std::filesystem::path saved(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  write_bytes(dir / name, bytes);
  return dir / name;
}

// A libpng writer that appends what it writes to `out`, for the encoders below that need
// more than the simplified writing interface offers (16-bit samples, interlacing).
inline png_structp png_writer_into(std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + n);
      },
      nullptr);
  return png;
}

// A 16-bit grey PNG (big-endian samples, as PNG stores them) of `values`.
inline std::vector<uint8_t> encode_png_grey16(uint32_t width, uint32_t height, const std::vector<uint16_t>& values) {
  std::vector<uint8_t> out;
  png_structp png = png_writer_into(out);
  png_infop info = png_create_info_struct(png);
  png_set_IHDR(png, info, width, height, 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(width * 2);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      row[2 * x] = uint8_t(values[y * width + x] >> 8);
      row[2 * x + 1] = uint8_t(values[y * width + x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Lossless WebP of an Rgb8 or Rgba8 image.
inline std::vector<uint8_t> encode_webp(const Image& image) {
  uint8_t* data = nullptr;
  const int stride = int(image.row_bytes());
  const size_t size =
      image.layout == PixelLayout::Rgba8
          ? WebPEncodeLosslessRGBA(image.pixels.data(), int(image.width), int(image.height), stride, &data)
          : WebPEncodeLosslessRGB(image.pixels.data(), int(image.width), int(image.height), stride, &data);
  std::vector<uint8_t> out(data, data + size);
  WebPFree(data);
  return out;
}

// An animated WebP whose frames are the still, lossless WebP files `frames`
// (all of the same size): VP8X with the animation flag, ANIM, one ANMF each.
inline std::vector<uint8_t> animated_webp(const std::vector<std::vector<uint8_t>>& frames, uint32_t width,
                                          uint32_t height) {
  auto put = [](std::vector<uint8_t>& out, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  auto chunk = [&](std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& data) {
    out.insert(out.end(), tag, tag + 4);
    put(out, uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2) out.push_back(0);
  };
  std::vector<uint8_t> body = {'W', 'E', 'B', 'P'}, vp8x, anim;
  put(vp8x, 0x02, 4);  // animation flag, reserved bytes
  put(vp8x, width - 1, 3);
  put(vp8x, height - 1, 3);
  chunk(body, "VP8X", vp8x);
  put(anim, 0, 4);  // background colour
  put(anim, 0, 2);  // loop forever
  chunk(body, "ANIM", anim);
  for (const auto& still : frames) {
    std::vector<uint8_t> frame;
    put(frame, 0, 3);  // x / 2
    put(frame, 0, 3);  // y / 2
    put(frame, width - 1, 3);
    put(frame, height - 1, 3);
    put(frame, 100, 3);  // duration
    frame.push_back(0);
    frame.insert(frame.end(), still.begin() + 12, still.end());  // the VP8L chunk
    chunk(body, "ANMF", frame);
  }
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  put(out, uint32_t(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// A 24-bit bottom-up BMP of an Rgb8 image.
inline std::vector<uint8_t> encode_bmp(const Image& image) {
  const uint32_t row = (image.width * 3 + 3) & ~3u;
  const uint32_t data_size = row * image.height;
  std::vector<uint8_t> out;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  out.push_back('B');
  out.push_back('M');
  put(54 + data_size, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(image.width, 4);
  put(image.height, 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(data_size, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (uint32_t y = image.height; y-- > 0;) {
    for (uint32_t x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 3];
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
    }
    for (uint32_t pad = image.width * 3; pad < row; ++pad) out.push_back(0);
  }
  return out;
}

struct TiffTags {
  uint16_t orientation = 0;  // 0: no tag
  std::string make, date_time;
};

// An uncompressed 8-bit RGB TIFF of an Rgb8 image, with IFD0 tags.
inline void write_tiff_with_tags(const std::filesystem::path& path, const Image& image, const TiffTags& tags) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, image.height);
  if (tags.orientation != 0) TIFFSetField(tiff, TIFFTAG_ORIENTATION, tags.orientation);
  if (!tags.make.empty()) TIFFSetField(tiff, TIFFTAG_MAKE, tags.make.c_str());
  if (!tags.date_time.empty()) TIFFSetField(tiff, TIFFTAG_DATETIME, tags.date_time.c_str());
  for (uint32_t y = 0; y < image.height; ++y) {
    TIFFWriteScanline(tiff, const_cast<uint8_t*>(&image.pixels[y * image.row_bytes()]), y, 0);
  }
  TIFFClose(tiff);
}

// How write_tiff_as stores an 8-bit grey, RGB or RGBA image.
struct TiffStorage {
  uint16_t compression = COMPRESSION_NONE;
  uint16_t predictor = PREDICTOR_NONE;
  uint32_t rows_per_strip = 0;  // 0: the whole image in one strip
  uint32_t tile_side = 0;       // 0: strips; else square tiles of this side
  uint16_t orientation = 0;     // 0: no tag
};

// A TIFF of `image` stored as `storage` says (RGBA with unassociated alpha).
inline void write_tiff_as(const std::filesystem::path& path, const Image& image, const TiffStorage& storage) {
  TIFF* tiff = open_tiff_for(path, image);
  const int channels = channel_count(image.layout);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, storage.compression);
  if (storage.predictor != PREDICTOR_NONE) TIFFSetField(tiff, TIFFTAG_PREDICTOR, storage.predictor);
  if (storage.orientation != 0) TIFFSetField(tiff, TIFFTAG_ORIENTATION, storage.orientation);
  if (channels % 2 == 0) {
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  if (storage.tile_side != 0) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, storage.tile_side);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, storage.tile_side);
    const size_t side = storage.tile_side, pixel = size_t(channels);
    std::vector<uint8_t> tile(side * side * pixel);
    for (uint32_t ty = 0; ty < image.height; ty += storage.tile_side) {
      for (uint32_t tx = 0; tx < image.width; tx += storage.tile_side) {
        std::fill(tile.begin(), tile.end(), 0);
        for (uint32_t y = ty; y < std::min(image.height, ty + storage.tile_side); ++y) {
          for (uint32_t x = tx; x < std::min(image.width, tx + storage.tile_side); ++x) {
            std::memcpy(&tile[((y - ty) * side + (x - tx)) * pixel],
                        &image.pixels[(size_t(y) * image.width + x) * pixel], pixel);
          }
        }
        TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0);
      }
    }
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, storage.rows_per_strip != 0 ? storage.rows_per_strip : image.height);
    std::vector<uint8_t> row(image.row_bytes());
    for (uint32_t y = 0; y < image.height; ++y) {
      // libtiff may change the row it is given (the predictor works in place).
      std::memcpy(row.data(), &image.pixels[y * image.row_bytes()], row.size());
      TIFFWriteScanline(tiff, row.data(), y, 0);
    }
  }
  TIFFClose(tiff);
}

// An Adam7-interlaced 8-bit RGB PNG of an Rgb8 image.
inline std::vector<uint8_t> encode_png_interlaced(const Image& image) {
  std::vector<uint8_t> out;
  png_structp png = png_writer_into(out);
  png_infop info = png_create_info_struct(png);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_bytep> rows(image.height);
  for (uint32_t y = 0; y < image.height; ++y) rows[y] = const_cast<uint8_t*>(&image.pixels[y * image.row_bytes()]);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

inline bool heic_encoder_available() { return heif_have_encoder_for_format(heif_compression_HEVC) != 0; }

// An HEVC-coded HEIF file of an Rgb8 image, with irot/imir boxes for
// `orientation` (1 = none) and an optional Exif item.
inline std::vector<uint8_t> encode_heic(const Image& image, int orientation = 1,
                                        const std::vector<uint8_t>& exif_tiff = {}) {
  heif_context* ctx = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder);
  heif_encoder_set_lossy_quality(encoder, 90);
  heif_image* img = nullptr;
  heif_image_create(int(image.width), int(image.height), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &img);
  heif_image_add_plane(img, heif_channel_interleaved, int(image.width), int(image.height), 8);
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(img, heif_channel_interleaved, &stride);
  for (uint32_t y = 0; y < image.height; ++y) {
    std::memcpy(plane + size_t(y) * stride, &image.pixels[y * image.row_bytes()], image.row_bytes());
  }
  heif_encoding_options* options = heif_encoding_options_alloc();
  options->image_orientation = heif_orientation(orientation);
  heif_image_handle* handle = nullptr;
  heif_context_encode_image(ctx, img, encoder, options, &handle);
  if (!exif_tiff.empty()) {
    heif_context_add_exif_metadata(ctx, handle, exif_tiff.data(), int(exif_tiff.size()));
  }
  std::vector<uint8_t> out;
  heif_writer writer{};
  writer.writer_api_version = 1;
  writer.write = [](heif_context*, const void* data, size_t size, void* user) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(user);
    bytes->insert(bytes->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
  };
  heif_context_write(ctx, &writer, &out);
  heif_encoding_options_free(options);
  heif_image_handle_release(handle);
  heif_image_release(img);
  heif_encoder_release(encoder);
  heif_context_free(ctx);
  return out;
}

}  // namespace tovrin::testing
