// Photo files with an EXIF original date-time, for tests that read capture dates: an APP1
// "Exif" segment carrying DateTimeOriginal, put right after a JPEG's start marker, and the
// same TIFF structure alone (what TIFF-based files begin with).
#pragma once

#include <QByteArray>

namespace tovrin::testing {

// A little-endian TIFF whose IFD0 points to an EXIF IFD holding only DateTimeOriginal
// `dateText` ("YYYY:MM:DD HH:MM:SS").
inline QByteArray tiffWithOriginalDate(const QByteArray& dateText) {
  QByteArray tiff("II\x2A\x00", 4);
  const auto u16 = [&tiff](quint16 value) { tiff.append(char(value & 0xFF)).append(char(value >> 8)); };
  const auto u32 = [&u16](quint32 value) {
    u16(quint16(value & 0xFFFF));
    u16(quint16(value >> 16));
  };
  u32(8);  // IFD0
  u16(1);
  u16(0x8769), u16(4), u32(1), u32(26);  // the EXIF IFD's place
  u32(0);
  u16(1);  // the EXIF IFD at 26
  u16(0x9003), u16(2), u32(20), u32(44);
  u32(0);
  tiff.append(dateText.left(19)).append('\0');
  return tiff;
}

// `jpeg` with an APP1 segment holding the date inserted after its start marker.
inline QByteArray jpegWithOriginalDate(const QByteArray& jpeg, const QByteArray& dateText) {
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiffWithOriginalDate(dateText);
  QByteArray segment("\xFF\xE1", 2);
  const quint16 length = quint16(payload.size() + 2);
  segment.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
  return jpeg.left(2) + segment + jpeg.mid(2);
}

}  // namespace tovrin::testing
