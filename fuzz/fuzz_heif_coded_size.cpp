// Feeds arbitrary bytes, as a HEIF file, to the search for the picture sizes
// its decoding allocates (box walk, item locations, HEVC parameter sets, AV1
// sequence headers, canvases), which runs on every HEIC/HEIF file before
// libheif decodes it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "analysis/heif_coded_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tovrin::exif::SpanSource file(std::span<const uint8_t>(data, size));
  auto largest = tovrin::heif::largest_decoded_picture(file);
  // A size found is one an SPS can code.
  if (largest.ok() && *largest && ((*largest)->width == 0 || (*largest)->height == 0)) __builtin_trap();
  return 0;
}
