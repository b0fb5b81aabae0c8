// The number in a file name, which orders the shots of a burst.
#include <limits>

#include "analysis/exif.h"

namespace tovrin::exif {

std::optional<int64_t> extract_filename_index(std::string_view file_name) {
  // Digits are ASCII, so a byte walk sees the same runs as a character walk:
  // bytes of other characters (and of U+FFFD) are never ASCII digits.
  size_t end = file_name.size();
  while (end > 0 && (file_name[end - 1] < '0' || file_name[end - 1] > '9')) --end;
  if (end == 0) return std::nullopt;
  size_t begin = end;
  while (begin > 0 && file_name[begin - 1] >= '0' && file_name[begin - 1] <= '9') --begin;
  int64_t value = 0;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  for (size_t i = begin; i < end; ++i) {
    const int digit = file_name[i] - '0';
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace tovrin::exif
