// Feeds arbitrary bytes to the RAW preview search: the marker walk, and the
// decoding of every candidate it tries.
#include <cstddef>
#include <cstdint>
#include <span>

#include "analysis/raw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (const auto preview = tovrin::raw::find_preview(bytes)) {
    // The preview is a view into the input.
    if (preview->bytes.data() < data || preview->bytes.data() + preview->bytes.size() > data + size) {
      __builtin_trap();
    }
  }
  return 0;
}
