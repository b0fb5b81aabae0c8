// Feeds arbitrary bytes to the trash manifest reader: it must never crash,
// and whatever it accepts must be written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/trash_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto entries = tovrin::trash::parse_manifest(text);
  if (!entries) return 0;
  const auto rendered = tovrin::trash::render_manifest(*entries);
  if (!rendered.ok()) std::abort();  // parsed texts are UTF-8, so they can be written
  if (tovrin::trash::parse_manifest(*rendered) != entries) std::abort();
  return 0;
}
