/*
 * Narrows a view from the front and then from the back, one UTF-8 character at a time, until a
 * character that is not white space or bytes that do not decode stop it. The result still points
 * into the caller's bytes and must not outlive them.
 */
#include "analysis/text_trim.h"

#include <cstdint>
#include <optional>

namespace tovrin::text {
namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The character encoded in s[begin, end), when those bytes are one well-formed
// sequence (lead byte with the right number of continuation bytes).
std::optional<char32_t> decode(std::string_view s, size_t begin, size_t end) {
  const auto lead = static_cast<uint8_t>(s[begin]);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || end - begin != length) return std::nullopt;
  if (length == 1) return lead;
  // Keeps the payload bits of the lead byte: for E2 80 83 the mask is 0x0F, and the loop builds
  // 0x2, 0x80, then 0x2003.
  char32_t c = lead & (0x7F >> length);
  for (size_t i = begin + 1; i < end; ++i) c = (c << 6) | (static_cast<uint8_t>(s[i]) & 0x3F);
  return c;
}

bool is_continuation(std::string_view s, size_t i) { return (static_cast<uint8_t>(s[i]) & 0xC0) == 0x80; }

}  // namespace

std::string_view trim_whitespace(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = begin + 1;
    while (next < text.size() && is_continuation(text, next)) ++next;
    const auto c = decode(text, begin, next);
    if (!c || !is_white_space(*c)) break;
    begin = next;
  }
  size_t end = text.size();
  // Stopping at begin makes a text of white space alone end as an empty view.
  while (end > begin) {
    size_t start = end - 1;
    while (start > begin && is_continuation(text, start)) --start;
    const auto c = decode(text, start, end);
    if (!c || !is_white_space(*c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace tovrin::text
