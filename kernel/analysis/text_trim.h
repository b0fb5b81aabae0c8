// Trimming of Unicode whitespace, as EXIF texts need it.
#pragma once

#include <string_view>

namespace tovrin::text {

// `text` (valid UTF-8) without the Unicode White_Space characters at both
// ends. Bytes that do not form a valid character stop the trimming.
std::string_view trim_whitespace(std::string_view text);

}  // namespace tovrin::text
