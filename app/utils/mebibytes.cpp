#include "utils/mebibytes.h"

namespace tovrin::app {

qint64 bytesToMb(qint64 bytes) {
  constexpr qint64 kMebibyte = 1024 * 1024;
  // Integer arithmetic: a double would round counts near 2^63 on its own.
  const qint64 whole = bytes / kMebibyte;  // cut toward zero
  const qint64 rest = bytes % kMebibyte;   // same sign as bytes
  if (rest >= kMebibyte / 2) return whole + 1;
  if (rest <= -kMebibyte / 2) return whole - 1;
  return whole;
}

}  // namespace tovrin::app
