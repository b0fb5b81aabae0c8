// Decoding photos for display: a file or bytes into a QImage, optionally scaled down to a
// width while it is read (so a 24-megapixel JPEG decoded for a 320-pixel card never exists at
// full size), with the EXIF orientation applied. Qt's readers serve JPEG, PNG, BMP and, with
// the image-formats plugins, TIFF and WebP; HEIC/HEIF goes through libheif, whose decoder
// applies the file's own transforms (rotation, mirror, crop) once.
//
// Thread-safe; blocks on file I/O and decoding: call it on a worker, never on the UI thread.
// Each call on the UI thread is counted (decodesOnUiThread) so that tests and benchmarks can
// assert that the views never decode there.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tovrin::app {

// The largest image a reader may allocate, in MiB: the library's own bound for one photo.
// Qt's default of 256 MiB would quietly refuse large photos (they would fall back to their
// thumbnails).
inline constexpr int kImageAllocationLimitMiB = 512;

// The image at `path` scaled to `width` pixels wide (keeping its ratio; never scaled up), or
// at full size when `width` is 0. A null image when the file cannot be read or decoded.
QImage decodeImageFile(const QString& path, int width = 0);

// The same for an image held in memory.
QImage decodeImageBytes(const QByteArray& bytes, int width = 0);

// How many decodes ran on the application's UI thread since the process started.
int decodesOnUiThread();

}  // namespace tovrin::app
