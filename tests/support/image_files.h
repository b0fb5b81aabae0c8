// Image files made by the tests: JPEG (with an optional EXIF orientation),
// PNG and uncompressed TIFF writers, and a JPEG reader, for 8-bit images.
#pragma once

#include <png.h>
#include <tiffio.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/image.h"

namespace tovrin::testing {

inline int turbo_format(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Grey8:
      return TJPF_GRAY;
    case PixelLayout::Rgb8:
      return TJPF_RGB;
    case PixelLayout::Rgba8:
      return TJPF_RGBA;
    default:
      throw std::invalid_argument("no JPEG form for this layout");
  }
}

// A baseline JPEG of a Grey8, Rgb8 or Rgba8 image (4:2:0 for colour).
inline std::vector<uint8_t> encode_jpeg(const Image& image, int quality = 90) {
  tjhandle handle = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool grey = image.layout == PixelLayout::Grey8;
  const int rc = tjCompress2(handle, image.pixels.data(), int(image.width), 0, int(image.height),
                             turbo_format(image.layout), &out, &size, grey ? TJSAMP_GRAY : TJSAMP_420, quality, 0);
  std::vector<uint8_t> bytes(out, out + (rc == 0 ? size : 0));
  tjFree(out);
  tjDestroy(handle);
  if (rc != 0) throw std::runtime_error("JPEG encoding failed");
  return bytes;
}

// Decodes JPEG bytes to Rgb8 (or Grey8 for a grey JPEG); empty on failure.
inline Image decode_jpeg(const std::vector<uint8_t>& bytes) {
  tjhandle handle = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  Image image;
  if (tjDecompressHeader3(handle, bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace) == 0) {
    const bool grey = colorspace == TJCS_GRAY;
    image = Image::blank(uint32_t(width), uint32_t(height), grey ? PixelLayout::Grey8 : PixelLayout::Rgb8);
    if (tjDecompress2(handle, bytes.data(), bytes.size(), image.pixels.data(), width, 0, height,
                      grey ? TJPF_GRAY : TJPF_RGB, 0) != 0) {
      image = Image{};
    }
  }
  tjDestroy(handle);
  return image;
}

// The JPEG with an EXIF block (APP1) right after its start marker that
// records `orientation` (little-endian TIFF, one IFD entry).
inline std::vector<uint8_t> with_orientation(const std::vector<uint8_t>& jpeg, uint16_t orientation) {
  const std::vector<uint8_t> tiff = {'I',
                                     'I',
                                     0x2A,
                                     0x00,
                                     0x08,
                                     0x00,
                                     0x00,
                                     0x00,  // header, IFD at 8
                                     0x01,
                                     0x00,  // one entry
                                     0x12,
                                     0x01,
                                     0x03,
                                     0x00,
                                     0x01,
                                     0x00,
                                     0x00,
                                     0x00,  // Orientation, SHORT, count 1
                                     uint8_t(orientation),
                                     0x00,
                                     0x00,
                                     0x00,  // value
                                     0x00,
                                     0x00,
                                     0x00,
                                     0x00};  // no next IFD
  std::vector<uint8_t> app1 = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  app1.insert(app1.end(), tiff.begin(), tiff.end());
  const size_t length = app1.size() - 2;
  app1[2] = uint8_t(length >> 8);
  app1[3] = uint8_t(length);
  std::vector<uint8_t> out(jpeg.size() + app1.size());
  auto next = std::copy_n(jpeg.begin(), 2, out.begin());  // the start marker
  next = std::copy(app1.begin(), app1.end(), next);
  std::copy(jpeg.begin() + 2, jpeg.end(), next);
  return out;
}

inline void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// An 8-bit PNG (grey, grey+alpha, RGB or RGBA) through libpng's simplified writer.
inline std::vector<uint8_t> encode_png(const Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  switch (image.layout) {
    case PixelLayout::Grey8:
      png.format = PNG_FORMAT_GRAY;
      break;
    case PixelLayout::GreyAlpha8:
      png.format = PNG_FORMAT_GA;
      break;
    case PixelLayout::Rgb8:
      png.format = PNG_FORMAT_RGB;
      break;
    case PixelLayout::Rgba8:
      png.format = PNG_FORMAT_RGBA;
      break;
    default:
      throw std::invalid_argument("no PNG form for this layout");
  }
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
    throw std::runtime_error("PNG writing failed");
  }
  out.resize(size);
  return out;
}

inline void write_png(const std::filesystem::path& path, const Image& image) { write_bytes(path, encode_png(image)); }

// A TIFF at `path` open for writing, its size and 8-bit interleaved samples set from `image`
// (grey with one or two channels, else RGB); the caller sets the storage and writes the pixels.
inline TIFF* open_tiff_for(const std::filesystem::path& path, const Image& image) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (tiff == nullptr) throw std::runtime_error("TIFF creation failed");
  const int channels = channel_count(image.layout);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, channels < 3 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  return tiff;
}

// An uncompressed 8-bit TIFF (grey or RGB).
inline void write_tiff(const std::filesystem::path& path, const Image& image) {
  TIFF* tiff = open_tiff_for(path, image);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, image.height);
  for (uint32_t y = 0; y < image.height; ++y) {
    TIFFWriteScanline(tiff, const_cast<uint8_t*>(image.pixels.data() + y * image.row_bytes()), y, 0);
  }
  TIFFClose(tiff);
}

// A made-up photo-like RGB scene: kind 0 is a sky over a meadow with a sun,
// kind 1 red and white tiles, kind 2 a dark room with a lamp; `seed` adds grain.
inline Image scene(uint32_t width, uint32_t height, int kind, uint32_t seed = 1) {
  Image image = Image::blank(width, height, PixelLayout::Rgb8);
  uint32_t state = seed * 747796405u + 1;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const float u = float(x) / float(width), v = float(y) / float(height);
      float r = 0, g = 0, b = 0;
      if (kind == 0) {
        const bool sky = v < 0.55f + 0.05f * std::sin(u * 9.0f);
        const float sun = std::hypot(u - 0.75f, v - 0.2f) < 0.08f ? 1.0f : 0.0f;
        r = sky ? 90 + 100 * v + 160 * sun : 40 + 30 * std::sin(x * 0.3f);
        g = sky ? 150 + 80 * v + 100 * sun : 120 + 40 * std::sin(y * 0.7f + x * 0.1f);
        b = sky ? 230 - 40 * v : 30;
      } else if (kind == 1) {
        const bool tile = ((x * 8 / width) + (y * 8 / height)) % 2 == 0;
        r = tile ? 220 : 245;
        g = tile ? 20 : 245;
        b = tile ? 30 : 240;
      } else {
        const float lamp = std::max(0.0f, 1.0f - 3.0f * std::hypot(u - 0.3f, v - 0.35f));
        r = 25 + 230 * lamp;
        g = 20 + 200 * lamp;
        b = 15 + 120 * lamp;
      }
      state = state * 1664525u + 1013904223u;
      const float grain = float(state >> 27) - 16.0f;
      uint8_t* p = &image.pixels[(size_t(y) * width + x) * 3];
      p[0] = uint8_t(std::clamp(r + grain, 0.0f, 255.0f));
      p[1] = uint8_t(std::clamp(g + grain, 0.0f, 255.0f));
      p[2] = uint8_t(std::clamp(b + grain, 0.0f, 255.0f));
    }
  }
  return image;
}

}  // namespace tovrin::testing
