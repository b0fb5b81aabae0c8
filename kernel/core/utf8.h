// UTF-8 checks and lossy conversion of file-system names.
#pragma once

#include <string>
#include <string_view>

namespace tovrin {

// True when `bytes` is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// `bytes` with every ill-formed sequence replaced by U+FFFD (maximal subparts,
// as the Unicode standard recommends).
std::string utf8_lossy(std::string_view bytes);

}  // namespace tovrin
