/*
 * Finds the Exif data in a photo's leading bytes and reads the original date from the TIFF
 * structure inside. exifOriginalDate picks a walker by file signature; the JPEG, PNG and WebP
 * walkers step over blocks until they can hand an Exif position to dateInExifPayload, and anything
 * else is tried as bare TIFF. TiffView then goes from the first IFD to the Exif IFD and on to the
 * date entry. Offsets read from the file are checked against the bytes given, so a cut-off
 * structure yields nothing.
 */
#include "platform/exif_original_date.h"

#include <QDateTime>
#include <QString>

namespace tovrin::platform {

namespace {

constexpr quint16 kExifIfdPointerTag = 0x8769;
constexpr quint16 kDateTimeOriginalTag = 0x9003;
constexpr quint16 kAsciiType = 2;

// A TIFF structure (header, IFDs) inside `bytes` from `base` on, in its own byte order.
class TiffView {
 public:
  // Keeps a reference, so the array must outlive the view. Offsets within the structure count from
  // `base`, not from the start of the file.
  TiffView(const QByteArray& bytes, qsizetype base) : bytes_(bytes), base_(base) {}

  // True when a TIFF header ("II" or "MM" with any magic, as RAW formats vary it) starts at base.
  bool readHeader() {
    // Must succeed before originalDate is called: it sets the byte order, and these eight bytes
    // include the first IFD's offset, which originalDate reads at 4.
    if (!has(0, 8)) return false;
    const char first = bytes_[base_];
    if (first != bytes_[base_ + 1] || (first != 'I' && first != 'M')) return false;
    little_ = first == 'I';
    return true;
  }

  std::optional<qint64> originalDate() const {
    const std::optional<quint32> exifIfd = findEntryValue(u32(4), kExifIfdPointerTag);
    if (!exifIfd) return std::nullopt;
    return dateAt(*exifIfd);
  }

 private:
  bool has(qint64 offset, qint64 length) const {
    // Computed in 64 bits, so a 32-bit offset from the file plus a length cannot wrap around and
    // pass.
    return offset >= 0 && length >= 0 && base_ + offset + length <= bytes_.size();
  }
  quint32 byteAt(qint64 offset) const { return quint8(bytes_[base_ + offset]); }
  quint16 u16(qint64 offset) const {
    // The bytes 12 34 (hex) read as 0x3412 in "II" order and 0x1234 in "MM" order.
    return little_ ? quint16(byteAt(offset) | byteAt(offset + 1) << 8)
                   : quint16(byteAt(offset) << 8 | byteAt(offset + 1));
  }
  quint32 u32(qint64 offset) const {
    return little_ ? u16(offset) | quint32(u16(offset + 2)) << 16 : quint32(u16(offset)) << 16 | u16(offset + 2);
  }

  // The offset of the 12-byte entry of `tag` in the IFD at `ifd`.
  std::optional<qint64> findEntry(qint64 ifd, quint16 tag) const {
    if (!has(ifd, 2)) return std::nullopt;
    const int count = u16(ifd);
    for (int i = 0; i < count; ++i) {
      // The entries follow a two-byte count: for an IFD at 8, entry 0 is at 10 and entry 2 at 34.
      const qint64 entry = ifd + 2 + qint64(i) * 12;
      if (!has(entry, 12)) return std::nullopt;
      if (u16(entry) == tag) return entry;
    }
    return std::nullopt;
  }

  std::optional<quint32> findEntryValue(qint64 ifd, quint16 tag) const {
    const std::optional<qint64> entry = findEntry(ifd, tag);
    if (!entry) return std::nullopt;
    // An entry holds its tag at 0, type at 2, count at 4 and value at 8; for the Exif pointer the
    // value is the offset of another IFD.
    return u32(*entry + 8);
  }

  std::optional<qint64> dateAt(qint64 ifd) const {
    const std::optional<qint64> entry = findEntry(ifd, kDateTimeOriginalTag);
    if (!entry || u16(*entry + 2) != kAsciiType) return std::nullopt;
    const quint32 count = u32(*entry + 4);
    // The date text is 19 characters, and 20 with its closing NUL; either count is accepted, since
    // only 19 are read.
    if (count < 19) return std::nullopt;
    const qint64 at = count <= 4 ? *entry + 8 : qint64(u32(*entry + 8));
    if (!has(at, 19)) return std::nullopt;
    const QString text = QString::fromLatin1(bytes_.constData() + base_ + at, 19);
    const QDateTime taken = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    // A placeholder such as "0000:00:00 00:00:00" is no valid date and ends here.
    if (!taken.isValid()) return std::nullopt;
    return taken.toSecsSinceEpoch();
  }

  const QByteArray& bytes_;
  const qsizetype base_;
  bool little_ = true;
};

std::optional<qint64> dateInTiff(const QByteArray& bytes, qsizetype base) {
  TiffView tiff(bytes, base);
  if (!tiff.readHeader()) return std::nullopt;
  return tiff.originalDate();
}

// The TIFF data of an "Exif\0\0" payload starting at `at`.
std::optional<qint64> dateInExifPayload(const QByteArray& bytes, qsizetype at) {
  // The explicit size 6 keeps the two NULs in the comparison. Payloads without this prefix start
  // directly with the TIFF header.
  if (bytes.mid(at, 6) == QByteArray("Exif\0\0", 6)) at += 6;
  return dateInTiff(bytes, at);
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
  return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 | quint32(quint8(bytes[at + 2])) << 8 |
         quint8(bytes[at + 3]);
}

quint32 littleEndian32(const QByteArray& bytes, qsizetype at) {
  return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at + 2])) << 16 |
         quint32(quint8(bytes[at + 3])) << 24;
}

std::optional<qint64> dateInJpeg(const QByteArray& bytes) {
  qsizetype at = 2;
  while (at + 4 <= bytes.size() && quint8(bytes[at]) == 0xFF) {
    const quint8 marker = quint8(bytes[at + 1]);
    if (marker == 0xDA || marker == 0xD9) break;  // the image data: no metadata follows
    // The length counts its own two bytes but not the marker's, so a segment at 2 with length 16
    // is followed by one at 20.
    const qsizetype length = quint8(bytes[at + 2]) << 8 | quint8(bytes[at + 3]);
    if (length < 2) break;
    // APP1 also carries other data, such as XMP, so a segment without the Exif prefix is stepped
    // over.
    if (marker == 0xE1 && bytes.mid(at + 4, 6) == QByteArray("Exif\0\0", 6)) {
      return dateInExifPayload(bytes, at + 4);
    }
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<qint64> dateInPng(const QByteArray& bytes) {
  for (qsizetype at = 8; at + 8 <= bytes.size();) {
    const qsizetype length = bigEndian32(bytes, at);
    if (bytes.mid(at + 4, 4) == "eXIf") return dateInExifPayload(bytes, at + 8);
    if (bytes.mid(at + 4, 4) == "IDAT" || length > bytes.size()) break;
    // The 12 covers length, type and checksum: the 13-byte IHDR at 8 leads to the next chunk at
    // 33.
    at += 12 + length;
  }
  return std::nullopt;
}

std::optional<qint64> dateInWebp(const QByteArray& bytes) {
  for (qsizetype at = 12; at + 8 <= bytes.size();) {
    const qsizetype length = littleEndian32(bytes, at);
    if (bytes.mid(at, 4) == "EXIF") return dateInExifPayload(bytes, at + 8);
    if (length > bytes.size()) break;
    // RIFF pads odd chunks to an even size: a length of 5 advances by 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<qint64> exifOriginalDate(const QByteArray& head) {
  if (head.startsWith("\xFF\xD8")) return dateInJpeg(head);
  if (head.startsWith("\x89PNG\r\n\x1A\n")) return dateInPng(head);
  if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") return dateInWebp(head);
  return dateInTiff(head, 0);
}

}  // namespace tovrin::platform
