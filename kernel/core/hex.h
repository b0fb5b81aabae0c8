// Lower-case hexadecimal text of bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tovrin {

// Each byte fills two places, high nibble first, so 0x0A gives "0a" with its leading zero; no
// bytes give empty text.
inline std::string to_hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(bytes.size() * 2, '0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 0xF];
  }
  return text;
}

}  // namespace tovrin
