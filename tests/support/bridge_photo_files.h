// Photo files made by the bridge tests themselves: JPEG files of test images.
#pragma once

#include <turbojpeg.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "analysis/image.h"

namespace tovrin::testing {

// Writes an 8-bit RGB image as a JPEG file (quality 90, no chroma subsampling).
inline void write_jpeg(const std::filesystem::path& path, const Image& image) {
  if (image.layout != PixelLayout::Rgb8) throw std::invalid_argument("write_jpeg wants Rgb8");
  tjhandle compressor = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int failed = tjCompress2(compressor, image.pixels.data(), int(image.width), 0, int(image.height), TJPF_RGB,
                                 &jpeg, &size, TJSAMP_444, 90, 0);
  tjDestroy(compressor);
  if (failed != 0) throw std::runtime_error("JPEG encoding failed");
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg), std::streamsize(size));
  tjFree(jpeg);
}

}  // namespace tovrin::testing
