// Case folding of names.
#pragma once

#include <string>

namespace tovrin {

// ASCII letters lower-cased; every other byte unchanged.
std::string ascii_lower(std::string text);

// Full Unicode lower-casing of UTF-8 text (locale-independent).
std::string unicode_lower(const std::string& utf8);

}  // namespace tovrin
