// Feeds arbitrary bytes as the head of a photo file in the Pictures folder to the reader of
// its EXIF capture date (JPEG, TIFF-based RAW, PNG, WebP). A date it answers is a real moment:
// the listing sorts and groups by it.
#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/exif_original_date.h"

namespace {

// Years 1 to 9999, the range "YYYY:MM:DD HH:MM:SS" can spell, with a day of margin for the
// time zone the local time is read in.
constexpr qint64 kEarliest = -62'135'596'800 - 86'400;
constexpr qint64 kLatest = 253'402'300'799 + 86'400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray head = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<qint64> taken = tovrin::platform::exifOriginalDate(head);
  if (taken && (*taken < kEarliest || *taken > kLatest)) __builtin_trap();
  return 0;
}
