// The moment a photo was taken as its EXIF says (DateTimeOriginal, tag 0x9003), read from the
// first bytes of the file: JPEG (the APP1 segment), TIFF and the TIFF-based camera RAW files,
// PNG (the eXIf chunk) and WebP (the EXIF chunk). Other containers, and a date stored beyond
// the bytes given, answer nothing.
//
// Pure functions on bytes; thread-safe.
#pragma once

#include <QByteArray>
#include <optional>

namespace tovrin::platform {

// How many leading bytes of a file `exifOriginalDate` needs at most.
inline constexpr qsizetype kExifHeadBytes = 256 * 1024;

// DateTimeOriginal ("YYYY:MM:DD HH:MM:SS", a local time without zone) as Unix seconds in this
// machine's time zone; nothing when `head` holds no such valid date.
std::optional<qint64> exifOriginalDate(const QByteArray& head);

}  // namespace tovrin::platform
