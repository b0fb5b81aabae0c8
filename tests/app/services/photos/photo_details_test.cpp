// Photo details from files the test writes: a JPEG whose EXIF libexiv2 adds, a PNG without
// EXIF, a text file, an EXIF-only file no image decoder reads (its size from the dimension
// tags, one with a zero denominator), and a missing file.
#include "services/photos/photo_details.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <exiv2/exiv2.hpp>
#include <functional>

#include "support/await_task.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// Writes `fill`'s tags into the file at `path` (made by libexiv2 as an EXIF-only file when
// `exifOnly`).
void writeExif(const QString& path, const std::function<void(Exiv2::ExifData&)>& fill, bool exifOnly = false) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // Exiv2's create makes a new, empty file of the given type at the path, while open needs an
  // image already there. A caller that leaves exifOnly false must therefore have saved its picture
  // first.
  Exiv2::Image::AutoPtr image = exifOnly ? Exiv2::ImageFactory::create(Exiv2::ImageType::exv, path.toStdString())
                                         : Exiv2::ImageFactory::open(path.toStdString());
#pragma GCC diagnostic pop
  // The set starts empty and setExifData replaces what the image held, so the file ends up with
  // just the tags that fill puts in. Nothing reaches the disk until writeMetadata.
  Exiv2::ExifData exif;
  fill(exif);
  image->setExifData(exif);
  image->writeMetadata();
}

// The stored forms differ on purpose from the text expected back in cameraDetails: the make has
// blanks to trim, the model is nothing but blanks, 10/1250 must be reduced to 1/125, and 28/10
// must come out as 2.8.
void cameraTags(Exiv2::ExifData& exif) {
  exif["Exif.Image.Make"] = "  Canon  ";
  exif["Exif.Image.Model"] = "   ";
  exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
  exif["Exif.Photo.ExposureTime"] = Exiv2::URational(10, 1250);
  exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
  exif["Exif.Photo.FocalLength"] = Exiv2::URational(50, 1);
  exif["Exif.Photo.DateTimeOriginal"] = "2024:05:01 12:00:00";
}

// Must be kept in step with cameraTags. The model is left unset here because a tag holding only
// blanks is expected to read as no model at all.
PhotoDetails cameraDetails() {
  PhotoDetails details;
  details.make = QStringLiteral("Canon");
  details.iso = QStringLiteral("200");
  details.exposureTime = QStringLiteral("1/125");
  details.fNumber = QStringLiteral("2.8");
  details.focalLength = QStringLiteral("50");
  details.dateTimeOriginal = QStringLiteral("2024:05:01 12:00:00");
  return details;
}

// Takes the details by value, so the caller's set stays as it was. A nullopt stands for a
// dimension that could not be found.
PhotoDetails withSize(PhotoDetails details, std::optional<qint64> width, std::optional<qint64> height) {
  details.width = width;
  details.height = height;
  return details;
}

// Compares field by field with EXPECT rather than ASSERT, so one run reports each field that
// differs along with the name of the case.
void expectDetails(const PhotoDetails& actual, const PhotoDetails& expected, const char* name) {
  EXPECT_EQ(actual.width, expected.width) << name;
  EXPECT_EQ(actual.height, expected.height) << name;
  EXPECT_EQ(actual.make, expected.make) << name;
  EXPECT_EQ(actual.model, expected.model) << name;
  EXPECT_EQ(actual.iso, expected.iso) << name;
  EXPECT_EQ(actual.exposureTime, expected.exposureTime) << name;
  EXPECT_EQ(actual.fNumber, expected.fNumber) << name;
  EXPECT_EQ(actual.focalLength, expected.focalLength) << name;
  EXPECT_EQ(actual.dateTimeOriginal, expected.dateTimeOriginal) << name;
}

TEST(PhotoDetailsTest, SizeFromTheHeaderElseFromTheDimensionTags) {
  QTemporaryDir folder;
  const auto file = [&](const char* name) { return folder.filePath(QString::fromLatin1(name)); };

  // The picture is really 40 by 30 while its tags claim 4000 by 3000, so the result shows which
  // source was used.
  QImage(40, 30, QImage::Format_RGB32).save(file("camera.jpg"), "JPEG");
  writeExif(file("camera.jpg"), [](Exiv2::ExifData& exif) {
    cameraTags(exif);
    exif["Exif.Photo.PixelXDimension"] = uint32_t(4000);  // the header wins
    exif["Exif.Photo.PixelYDimension"] = uint32_t(3000);
  });
  QImage(12, 7, QImage::Format_ARGB32).save(file("plain.png"), "PNG");
  {
    // The inner block closes the QFile, which flushes its buffered text before the loader opens
    // the same path.
    QFile text(file("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image at all\n");
  }
  writeExif(
      file("tags.exv"),
      [](Exiv2::ExifData& exif) {
        cameraTags(exif);
        exif["Exif.Photo.PixelXDimension"] = uint16_t(4000);
        // 3001/2 is 1500.5, and the expected height of 1500 shows that the fraction is cut off,
        // not rounded up.
        exif["Exif.Photo.PixelYDimension"] = Exiv2::URationalValue(Exiv2::URational(3001, 2));
      },
      /*exifOnly=*/true);
  writeExif(
      file("zero.exv"),
      [](Exiv2::ExifData& exif) {
        cameraTags(exif);
        // 4000/0 has no value, so the width must come back as nullopt. The height and the camera
        // tags of the same file are still expected.
        exif["Exif.Photo.PixelXDimension"] = Exiv2::URationalValue(Exiv2::URational(4000, 0));
        exif["Exif.Photo.PixelYDimension"] = uint32_t(3000);
      },
      /*exifOnly=*/true);

  const struct {
    const char* name;
    QString path;
    PhotoDetails expected;
  } cases[] = {
      {"a JPEG with EXIF", file("camera.jpg"), withSize(cameraDetails(), 40, 30)},
      {"a PNG without EXIF", file("plain.png"), withSize({}, 12, 7)},
      {"a text file", file("notes.txt"), {}},
      {"no decoder: the dimension tags, a rational truncated", file("tags.exv"), withSize(cameraDetails(), 4000, 1500)},
      {"a zero denominator gives no width, and the rest still", file("zero.exv"),
       withSize(cameraDetails(), std::nullopt, 3000)},
      {"a missing file", file("missing.jpg"), {}},
  };
  for (const auto& c : cases) expectDetails(awaitTask(loadPhotoDetails(c.path)), c.expected, c.name);
}

}  // namespace
}  // namespace tovrin::app
