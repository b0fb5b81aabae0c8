/*
 * Decodes bytes or a file into a QImage, at most as wide as asked when the width is positive. The
 * leading bytes choose the route: HEIF goes to libheif, everything else to QImageReader. Both
 * entry points first count calls on the UI thread and raise Qt's allocation limit, and both routes
 * finish in scaledToWidth. Failure gives a null image.
 */
#include "widgets/review_grid/image_decoding.h"

#include <libheif/heif.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>

namespace tovrin::app {

namespace {

// Atomic, so it can be read from another thread while a decode counts itself.
std::atomic<int> uiThreadDecodes{0};

void countThread() {
  const QCoreApplication* application = QCoreApplication::instance();
  if (application != nullptr && QThread::currentThread() == application->thread()) ++uiThreadDecodes;
}

void raiseAllocationLimit() {
  // The limit is global to Qt, so one call serves the whole process, even when several threads
  // start decoding together.
  static std::once_flag once;
  std::call_once(once, [] { QImageReader::setAllocationLimit(kImageAllocationLimitMiB); });
}

bool looksLikeHeif(const QByteArray& bytes) {
  const heif_filetype_result type = heif_check_filetype(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                        static_cast<int>(std::min<qsizetype>(bytes.size(), 64)));
  // A maybe also goes to libheif; if decoding fails there, the result is null without a second try
  // through Qt.
  return type == heif_filetype_yes_supported || type == heif_filetype_maybe;
}

QImage scaledToWidth(const QImage& image, int width) {
  // Only shrinks: an image already narrow enough, or a width of 0, returns the image unchanged.
  if (image.isNull() || width <= 0 || image.width() <= width) return image;
  return image.scaledToWidth(width, Qt::SmoothTransformation);
}

// libheif's primary image as RGBA with its transforms applied by the decoder.
QImage decodeHeif(const QByteArray& bytes, int width) {
  using Context = std::unique_ptr<heif_context, decltype(&heif_context_free)>;
  Context context(heif_context_alloc(), &heif_context_free);
  // libheif reads from the array in place, so bytes must outlive the context; the callers hold it
  // until this returns.
  if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), static_cast<size_t>(bytes.size()),
                                                 nullptr)
          .code != heif_error_Ok) {
    return {};
  }
  heif_image_handle* handle = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok) return {};
  heif_image* decoded = nullptr;
  const heif_error error =
      heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
  // Released before the error is looked at, so success and failure both free the handle.
  heif_image_handle_release(handle);
  if (error.code != heif_error_Ok) return {};
  const int w = heif_image_get_width(decoded, heif_channel_interleaved);
  const int h = heif_image_get_height(decoded, heif_channel_interleaved);
  // Rows may be padded, so QImage needs libheif's stride rather than 4 * w.
  int stride = 0;
  const uint8_t* pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
  QImage image;
  if (pixels != nullptr && w > 0 && h > 0) {
    // Copied out, so the image outlives libheif's buffer.
    image = QImage(pixels, w, h, stride, QImage::Format_RGBA8888).copy();
  }
  heif_image_release(decoded);
  return scaledToWidth(image, width);
}

QImage readWith(QImageReader& reader, int width) {
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (width > 0 && size.isValid() && size.width() > width) {
    // The reader's size is before the EXIF rotation; scaling keeps the ratio either way, so
    // the shown width is reached for upright images and the shown height for turned ones
    // stays in proportion.
    const QImageIOHandler::Transformations turn = reader.transformation();
    // The 270-degree value contains this bit too, so both quarter turns match.
    const bool quarterTurn = turn.testFlag(QImageIOHandler::TransformationRotate90);
    // Stored 4000 x 3000 and turned, for width 320: the target is 320 * 4000 / 3000 = 426, read as
    // 426 x 319 and shown 319 wide.
    const int target = quarterTurn ? std::max(1, width * size.width() / std::max(1, size.height())) : width;
    // A turned image can get a target above its stored width; it is then read unscaled rather than
    // enlarged.
    if (size.width() > target) {
      reader.setScaledSize(QSize(target, std::max(1, size.height() * target / size.width())));
    }
  }
  QImage image = reader.read();
  // Catches what was not scaled while reading, such as a format whose size is unknown beforehand.
  return scaledToWidth(image, width);
}

}  // namespace

QImage decodeImageBytes(const QByteArray& bytes, int width) {
  countThread();
  raiseAllocationLimit();
  if (bytes.isEmpty()) return {};
  if (looksLikeHeif(bytes)) return decodeHeif(bytes, width);
  QByteArray shared = bytes;  // QBuffer needs a non-const array; shares the data
  QBuffer buffer(&shared);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return readWith(reader, width);
}

QImage decodeImageFile(const QString& path, int width) {
  countThread();
  raiseAllocationLimit();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // peek leaves the position at the start, so either route below still reads the whole file.
  const QByteArray head = file.peek(64);
  if (looksLikeHeif(head)) {
    const QByteArray bytes = file.readAll();
    return decodeHeif(bytes, width);
  }
  QImageReader reader(&file);
  return readWith(reader, width);
}

int decodesOnUiThread() { return uiThreadDecodes.load(); }

}  // namespace tovrin::app
