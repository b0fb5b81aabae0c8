/*
 * Reads a photo file whole once and hands the same bytes to two independent readers: libexiv2 for
 * the camera tags and an image-header reader for the pixel size. Each reader turns its own failure
 * into an empty result, so broken EXIF still leaves a size and an unknown image format still
 * leaves texts. The tag helpers then convert single EXIF values to text or whole numbers, treating
 * missing, empty and zero-denominator values as absent. The task variant runs the same blocking
 * read on the background pool.
 */
#include "services/photos/photo_details.h"

#include <libheif/heif.h>
#include <qcoro/qcorofuture.h>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>
#include <exiv2/exiv2.hpp>
#include <mutex>
#include <numeric>

#include "utils/background_pool.h"

namespace tovrin::app {

namespace {

using PixelSize = std::pair<std::optional<qint64>, std::optional<qint64>>;

// Several pool threads can arrive here at once, and the XMP parser's initialisation is not
// thread-safe. call_once lets one of them do the set-up while the others wait until it is
// finished.
void prepareExiv2() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Without this libexiv2 writes its warnings about odd metadata to stderr.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
    // libexiv2 0.27 leaves support for the container format of HEIF files off until it is switched
    // on, and open would then refuse them.
    Exiv2::enableBMFF(true);
  });
}

// The EXIF of the bytes; empty when libexiv2 knows no such file or cannot read it.
Exiv2::ExifData readExif(const QByteArray& bytes) {
  prepareExiv2();
  try {
// libexiv2 0.27 hands the image out as std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
        reinterpret_cast<const Exiv2::byte*>(bytes.constData()), static_cast<long>(bytes.size()));
#pragma GCC diagnostic pop
    // Opening only recognises the file type; the tags are empty until this call. The return below
    // copies them, so they outlive `image`.
    image->readMetadata();
    return image->exifData();
  } catch (const std::exception&) {
    return {};
  }
}

// The pointer leads into `exif` and is valid only as long as that object lives unchanged. `key`
// must be a well-formed EXIF key, because ExifKey throws for one it cannot parse.
const Exiv2::Exifdatum* findTag(const Exiv2::ExifData& exif, const char* key) {
  const auto found = exif.findKey(Exiv2::ExifKey(key));
  return found == exif.end() ? nullptr : &*found;
}

bool isRational(const Exiv2::Value& value) {
  return value.typeId() == Exiv2::unsignedRational || value.typeId() == Exiv2::signedRational;
}

// Text made of white space alone counts as absent.
std::optional<QString> nonEmpty(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

// "2.8" for 28/10, "50" for 50/1: at most two decimals, trailing zeros dropped.
QString decimalText(const Exiv2::Rational& r) {
  // The caller must rule out a zero denominator. The fixed two decimals guarantee a point, where
  // the loop stops, so zeros before it survive: 50/1 goes from "50.00" to "50." and then to "50".
  QString text = QString::number(static_cast<double>(r.first) / r.second, 'f', 2);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

// "1/125" for 10/1250, "2" for 2/1: the fraction in lowest terms.
QString fractionText(const Exiv2::Rational& r) {
  // Widened to 64 bits because std::gcd needs the absolute values, and that of the smallest 32-bit
  // number does not fit in 32 bits. For 10/1250 the divisor is 10, which leaves 1/125.
  const qint64 numerator = r.first;
  const qint64 denominator = r.second;
  const qint64 divisor = std::gcd(numerator, denominator);
  const std::pair<qint64, qint64> lowest{numerator / divisor, denominator / divisor};
  if (lowest.second == 1) return QString::number(lowest.first);
  return QString::number(lowest.first) + QLatin1Char('/') + QString::number(lowest.second);
}

enum class RationalForm { decimal, fraction };

// The tag's printable text: a rational (first value) as a decimal or a fraction, anything else
// as libexiv2 writes its values. nullopt when absent or empty.
std::optional<QString> tagText(const Exiv2::ExifData& exif, const char* key,
                               RationalForm form = RationalForm::decimal) {
  const Exiv2::Exifdatum* tag = findTag(exif, key);
  // A tag can be present without holding a value; reading its first one is valid only after this
  // check.
  if (tag == nullptr || tag->count() == 0) return std::nullopt;
  const Exiv2::Value& value = tag->value();
  if (isRational(value)) {
    const Exiv2::Rational r = value.toRational(0);
    // Guards both forms: the decimal would read "inf" or "nan", and 0/0 would make the divisor in
    // fractionText zero.
    if (r.second == 0) return std::nullopt;
    return form == RationalForm::fraction ? fractionText(r) : decimalText(r);
  }
  // All values of a tag are written, separated by spaces, so an ISO tag holding 100 and 200 reads
  // "100 200".
  QString text = QString::fromStdString(value.toString());
  // ASCII tags may carry their terminating NUL.
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  // The cut has to come before nonEmpty: trimming does not remove a NUL, so a tag holding nothing
  // else would pass as text.
  if (nul >= 0) text.truncate(nul);
  return nonEmpty(text);
}

// The tag's first value as a whole number: an integer unchanged, a rational truncated toward
// zero (none for a zero denominator), any other kind 0.
std::optional<qint64> tagWholeNumber(const Exiv2::ExifData& exif, const char* key) {
  const Exiv2::Exifdatum* tag = findTag(exif, key);
  if (tag == nullptr || tag->count() == 0) return std::nullopt;
  const Exiv2::Value& value = tag->value();
  switch (value.typeId()) {
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
      return static_cast<qint64>(value.toLong(0));
    case Exiv2::unsignedRational:
    case Exiv2::signedRational: {
      const Exiv2::Rational r = value.toRational(0);
      if (r.second == 0) return std::nullopt;
      // The division is done in 64 bits, since the smallest 32-bit number divided by -1 would
      // overflow 32 bits. 7/2 gives 3.
      return static_cast<qint64>(r.first) / r.second;
    }
    default:
      return 0;
  }
}

// The context reads straight from `bytes`, which must therefore outlive it. The handle is set only
// when both calls succeed, so it is released inside the branch, while the context is freed on
// either path.
std::optional<PixelSize> heifSize(const QByteArray& bytes) {
  heif_context* context = heif_context_alloc();
  std::optional<PixelSize> size;
  heif_image_handle* handle = nullptr;
  if (heif_context_read_from_memory_without_copy(context, bytes.constData(), static_cast<size_t>(bytes.size()), nullptr)
              .code == heif_error_Ok &&
      heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok) {
    size = PixelSize{heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
    heif_image_handle_release(handle);
  }
  heif_context_free(context);
  return size;
}

// The file type stands in the first bytes, so 64 are enough, and the limit also keeps the length
// within int. A HEIF brand that libheif reports as unsupported answers false and goes to
// QImageReader.
bool looksLikeHeif(const QByteArray& bytes) {
  const heif_filetype_result type = heif_check_filetype(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                        static_cast<int>(std::min<qsizetype>(bytes.size(), 64)));
  return type == heif_filetype_yes_supported || type == heif_filetype_maybe;
}

// The size the image's header gives, without decoding its pixels.
std::optional<PixelSize> headerSize(const QByteArray& bytes) {
  // The choice is final: when libheif then fails to read the file, QImageReader is not tried and
  // the caller falls back to EXIF.
  if (looksLikeHeif(bytes)) return heifSize(bytes);
  QByteArray copy = bytes;  // QBuffer needs a non-const array; shares the data
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (!size.isValid()) return std::nullopt;
  return PixelSize{size.width(), size.height()};
}

}  // namespace

PhotoDetails readPhotoDetails(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  // readAll returns the bytes it got before an error, so a partly read file is noticed only here.
  if (file.error() != QFileDevice::NoError) return {};

  const Exiv2::ExifData exif = readExif(bytes);
  PhotoDetails details;
  // Width and height are taken from the same source, never one from each. In the EXIF branch one
  // of them can still be absent alone.
  if (const std::optional<PixelSize> size = headerSize(bytes)) {
    std::tie(details.width, details.height) = *size;
  } else {
    details.width = tagWholeNumber(exif, "Exif.Photo.PixelXDimension");
    details.height = tagWholeNumber(exif, "Exif.Photo.PixelYDimension");
  }
  details.make = tagText(exif, "Exif.Image.Make");
  details.model = tagText(exif, "Exif.Image.Model");
  details.iso = tagText(exif, "Exif.Photo.ISOSpeedRatings");
  details.exposureTime = tagText(exif, "Exif.Photo.ExposureTime", RationalForm::fraction);
  details.fNumber = tagText(exif, "Exif.Photo.FNumber");
  details.focalLength = tagText(exif, "Exif.Photo.FocalLength");
  details.dateTimeOriginal = tagText(exif, "Exif.Photo.DateTimeOriginal");
  return details;
}

QCoro::Task<PhotoDetails> loadPhotoDetails(QString path) {
  // The lambda holds its own copy of the path, so the worker does not reach into the coroutine's
  // frame.
  QFuture<PhotoDetails> reading = QtConcurrent::run(&backgroundPool(), [path] { return readPhotoDetails(path); });
  co_return co_await reading;
}

}  // namespace tovrin::app
