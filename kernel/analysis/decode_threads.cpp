// The analysis thread count from the environment.
#include <cstdlib>
#include <string_view>

#include "analysis/pipeline.h"
#include "analysis/text_trim.h"
#include "core/utf8.h"

namespace tovrin::pipeline {
namespace {

constexpr const char* THREADS_VARIABLE = "TOVRIN_MAX_DECODE_THREADS";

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
  const std::optional<uint64_t> count = parse_unsigned(text::trim_whitespace(raw));
  if (!count || *count == 0) return std::nullopt;
  return count;
}

}  // namespace tovrin::pipeline
