// The analysis thread count from the environment.
#include <cstdlib>
#include <string_view>

#include "analysis/pipeline.h"
#include "core/utf8.h"

namespace tovrin::pipeline {
namespace {

constexpr const char* THREADS_VARIABLE = "TOVRIN_MAX_DECODE_THREADS";

// The Unicode White_Space code points.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Decodes the code point starting at `text[at]` of well-formed UTF-8; sets `length`.
char32_t decode_at(std::string_view text, size_t at, size_t& length) {
  const auto byte = [&](size_t k) { return char32_t(uint8_t(text[at + k])); };
  const char32_t lead = byte(0);
  if (lead < 0x80) { length = 1; return lead; }
  if (lead < 0xE0) { length = 2; return ((lead & 0x1F) << 6) | (byte(1) & 0x3F); }
  if (lead < 0xF0) { length = 3; return ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F); }
  length = 4;
  return ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
}

// `text` (well-formed UTF-8) without leading and trailing Unicode white space.
std::string_view trim_white_space(std::string_view text) {
  size_t length = 0;
  while (!text.empty() && is_white_space(decode_at(text, 0, length))) text.remove_prefix(length);
  while (!text.empty()) {
    size_t start = text.size() - 1;
    while (start > 0 && (uint8_t(text[start]) & 0xC0) == 0x80) --start;
    if (!is_white_space(decode_at(text, start, length))) break;
    text.remove_suffix(text.size() - start);
  }
  return text;
}

// An optional single plus sign, then ASCII digits only, within 64 bits.
std::optional<uint64_t> parse_unsigned(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = uint64_t(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::optional<uint64_t> decode_thread_cap() {
  const char* raw = std::getenv(THREADS_VARIABLE);
  if (raw == nullptr || !is_valid_utf8(raw)) return std::nullopt;
  const std::optional<uint64_t> count = parse_unsigned(trim_white_space(raw));
  if (!count || *count == 0) return std::nullopt;
  return count;
}

}  // namespace tovrin::pipeline
