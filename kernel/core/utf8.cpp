/*
 * Walks the bytes one sequence at a time. The sign of sequence_length tells both callers whether
 * the bytes are well formed, and its size how far to step; is_valid_utf8 stops at the first
 * negative, while utf8_lossy writes U+FFFD and goes on.
 */
#include "core/utf8.h"

namespace tovrin {
namespace {

// Length of the well-formed sequence starting at `i`, or of its maximal
// ill-formed prefix as a negative number (at least 1 byte).
int sequence_length(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  int need;
  // Bounds for the second byte only. E0 and F0 raise the lower one to refuse overlong forms; ED
  // lowers the upper one to refuse surrogates, F4 to stay within U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF)
    need = 1;
  else if (b0 == 0xE0) {
    need = 2;
    lo = 0xA0;
  } else if (b0 >= 0xE1 && b0 <= 0xEC)
    need = 2;
  else if (b0 == 0xED) {
    need = 2;
    hi = 0x9F;
  } else if (b0 >= 0xEE && b0 <= 0xEF)
    need = 2;
  else if (b0 == 0xF0) {
    need = 3;
    lo = 0x90;
  } else if (b0 >= 0xF1 && b0 <= 0xF3)
    need = 3;
  else if (b0 == 0xF4) {
    need = 3;
    hi = 0x8F;
  } else
    return -1;
  for (int k = 1; k <= need; ++k) {
    // The k bytes before this one fitted, so the next step starts at the byte that did not: E2 82
    // 41 gives -2, and 41 is then read by itself.
    if (i + k >= s.size()) return -k;
    unsigned char b = byte(i + k);
    unsigned char low = k == 1 ? lo : 0x80, high = k == 1 ? hi : 0xBF;
    if (b < low || b > high) return -k;
  }
  return need + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    int n = sequence_length(bytes, i);
    if (n < 0) return false;
    i += size_t(n);
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    int n = sequence_length(bytes, i);
    if (n > 0) {
      out.append(bytes.substr(i, size_t(n)));
      i += size_t(n);
    } else {
      out.append("\xEF\xBF\xBD");
      i += size_t(-n);
    }
  }
  return out;
}

}  // namespace tovrin
