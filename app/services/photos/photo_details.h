// What the photo details sheet shows about one file: its pixel size and a few EXIF values.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>

namespace tovrin::app {

// Every field may be absent. Texts are as the camera wrote them, trimmed, without the units the
// sheet adds: exposure "1/125" (the sheet adds " s"), f-number "2.8" (after "f/"), focal
// length "50" (before "mm").
struct PhotoDetails {
  std::optional<qint64> width;
  std::optional<qint64> height;
  std::optional<QString> make;
  std::optional<QString> model;
  std::optional<QString> iso;
  std::optional<QString> exposureTime;
  std::optional<QString> fNumber;
  std::optional<QString> focalLength;
  std::optional<QString> dateTimeOriginal;

  bool operator==(const PhotoDetails&) const = default;
};

// Reads the file whole and its EXIF with libexiv2: make and model from Exif.Image, the rest
// from Exif.Photo. The pixel size comes from the image's header (QImageReader, libheif for
// HEIF), without decoding the pixels; when no decoder knows the file, from the first value of
// Exif.Photo.PixelXDimension and PixelYDimension (a rational truncated toward zero; one with a
// zero denominator gives no dimension). An unreadable file gives empty details, a file without
// EXIF no texts. Never throws. Thread-safe; blocks on file I/O.
PhotoDetails readPhotoDetails(const QString& path);

// `readPhotoDetails` on a worker thread; completes on the calling thread.
QCoro::Task<PhotoDetails> loadPhotoDetails(QString path);

}  // namespace tovrin::app
