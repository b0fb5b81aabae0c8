// The size of a picture a decoder allocates, as a stream or container codes it.
#pragma once

#include <cstdint>

namespace tovrin {

struct PictureSize {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const PictureSize&) const = default;
};

}  // namespace tovrin
