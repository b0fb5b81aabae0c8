// The Pictures-folder photo library: where the folder is (user-dirs.dirs as xdg-user-dir reads
// it), the EXIF dates its listing reads, what it lists and skips, the ids it gives, and its
// access status.
#include "platform/pictures_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/exif_original_date.h"
#include "platform/pictures_folder.h"
#include "support/exif_jpeg.h"
#include "support/fixed_environment.h"

namespace tovrin::platform {
namespace {

using testing::FixedEnvironment;

// The tests feed hand-made text, image bytes and folders to the photo library and compare what
// comes back. The parsing of user-dirs.dirs and of EXIF dates is checked on in-memory input, while
// the fixture's tests write real files below a temporary home and list them. In the parser's table
// this home is only the text that replaces $HOME; no such folder has to exist.
const QString kHome = QStringLiteral("/home/ada");

TEST(PicturesFolderTest, ReadsUserDirsLikeXdgUserDir) {
  struct Case {
    const char* name;
    QByteArray text;
    std::optional<QString> expected;
  };
  // A trailing slash is dropped, so "/data/photos/" gives "/data/photos" and "$HOME/" equals the
  // home itself, which counts as no folder. $HOMEPAGE guards against plain prefix replacement,
  // which would turn it into "/home/adaPAGE/x".
  const Case cases[] = {
      {"home relative", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", kHome + "/Pictures"},
      {"among comments and other folders",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       kHome + "/Bilder"},
      {"absolute", "XDG_PICTURES_DIR=\"/data/photos/\"", QStringLiteral("/data/photos")},
      {"escaped quote", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"", kHome + "/My \"Pics\""},
      {"the home itself disables it", "XDG_PICTURES_DIR=\"$HOME/\"", std::nullopt},
      {"the bare home disables it", "XDG_PICTURES_DIR=\"$HOME\"", std::nullopt},
      {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures", std::nullopt},
      {"relative", "XDG_PICTURES_DIR=\"Pictures\"", std::nullopt},
      {"another variable", "XDG_PICTURES_DIR=\"$HOMEPAGE/x\"", std::nullopt},
      {"missing", "XDG_MUSIC_DIR=\"$HOME/Music\"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(picturesDirFromUserDirs(c.text, kHome), c.expected) << c.name;
}

TEST(PicturesFolderTest, FallsBackToPicturesInTheHome) {
  QTemporaryDir home;
  // The folder is called config, not .config, so the file written below can be found only through
  // XDG_CONFIG_HOME. The later case with an empty value therefore ends at Pictures again.
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("config")));
  EXPECT_EQ(picturesFolder(FixedEnvironment({{"HOME", home.path()}})), home.path() + "/Pictures")
      << "no user-dirs.dirs";

  QFile dirs(home.path() + "/config/user-dirs.dirs");
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  dirs.write("XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  dirs.close();
  // Neither Fotos nor Pictures is ever created here: the function names the folder without
  // requiring it to exist.
  EXPECT_EQ(picturesFolder(FixedEnvironment({{"HOME", home.path()}, {"XDG_CONFIG_HOME", home.path() + "/config"}})),
            home.path() + "/Fotos");
  EXPECT_EQ(picturesFolder(FixedEnvironment({{"HOME", home.path()}, {"XDG_CONFIG_HOME", ""}})),
            home.path() + "/Pictures")
      << "an empty XDG_CONFIG_HOME means ~/.config, which has no file here";
  EXPECT_EQ(picturesFolder(FixedEnvironment()), std::nullopt) << "no home";
}

// Builds a PNG signature followed by a single eXIf chunk. The length is big-endian, so 26 bytes
// are written as 00 00 00 1A. There is no IHDR chunk and the checksum is four zero bytes, so the
// date is found only if the reader insists on neither.
QByteArray pngWithExif(const QByteArray& tiff) {
  QByteArray png("\x89PNG\r\n\x1A\n", 8);
  const quint32 length = quint32(tiff.size());
  png.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
  return png + "eXIf" + tiff + QByteArray(4, '\0');
}

// RIFF stores sizes little-endian, the reverse of PNG: 26 bytes become 1A 00 00 00. The size in
// the RIFF header stays zero, so the reader must not rely on it.
QByteArray webpWithExif(const QByteArray& tiff) {
  const quint32 length = quint32(tiff.size());
  QByteArray chunk("EXIF");
  chunk.append(char(length)).append(char(length >> 8)).append(char(length >> 16)).append(char(length >> 24));
  return QByteArray("RIFF\0\0\0\0WEBP", 12) + chunk + tiff;
}

TEST(ExifOriginalDateTest, ReadsTheDateFromEachContainer) {
  const QByteArray date = "2021:05:04 10:11:12";
  // The EXIF date carries no time zone and is taken as local time. Building the expected value
  // from local time too keeps the test independent of the zone it runs in.
  const qint64 expected = QDateTime(QDate(2021, 5, 4), QTime(10, 11, 12)).toSecsSinceEpoch();
  const QByteArray tiff = testing::tiffWithOriginalDate(date);
  const QByteArray jpeg = testing::jpegWithOriginalDate(QByteArray("\xFF\xD8\xFF\xD9", 4), date);
  struct Case {
    const char* name;
    QByteArray head;
    std::optional<qint64> expected;
  };
  // The JPEG without EXIF has one APP0 segment whose length of 4 includes the two length bytes,
  // leaving "ab" as content. Its literal is split because \x04 would otherwise take the hex digits
  // a and b into the escape. The all-zero date is well placed but is no calendar date, so it has
  // to give nothing rather than a bogus time.
  const Case cases[] = {
      {"jpeg", jpeg, expected},
      {"tiff", tiff, expected},
      {"png", pngWithExif(tiff), expected},
      {"webp", webpWithExif(tiff), expected},
      {"jpeg cut inside its exif", jpeg.left(40), std::nullopt},
      {"jpeg without exif", QByteArray("\xFF\xD8\xFF\xE0\x00\x04" "ab\xFF\xD9", 10), std::nullopt},
      {"no valid date", testing::tiffWithOriginalDate("0000:00:00 00:00:00"), std::nullopt},
      {"no photo", QByteArray("hello"), std::nullopt},
      {"empty", QByteArray(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(exifOriginalDate(c.head), c.expected) << c.name;
}

// Creates missing parent folders and overwrites an existing file. A failed ASSERT returns from
// this helper only; the calling test is marked as failed but goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

// The second temporary folder holds the targets of links that lead out of the library. SetUp does
// not create Pictures, so a test can start with the folder missing and writeFile makes it on first
// use.
class PicturesLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(home_.isValid() && outside_.isValid()); }
  QString pictures() const { return home_.path() + "/Pictures"; }

  QTemporaryDir home_;
  QTemporaryDir outside_;
};

TEST_F(PicturesLibraryTest, ListsThePhotoFilesInsideWithStableIdsDatesAndSizes) {
  const QByteArray dated = testing::jpegWithOriginalDate(QByteArray("\xFF\xD8\xFF\xD9", 4), "2020:01:02 03:04:05");
  writeFile(pictures() + "/a.jpg", dated);
  // The contents are not real images and the extensions are upper case, so these files are
  // recognised by extension, whatever its case.
  writeFile(pictures() + "/trip/b.PNG", "png bytes");
  writeFile(pictures() + "/trip/raw.NEF", "raw bytes");
  writeFile(pictures() + "/.thumbnails/c.jpg", dated);
  writeFile(pictures() + "/trip/.d.jpg", dated);
  writeFile(pictures() + "/notes.txt", "text");
  writeFile(outside_.path() + "/e.jpg", dated);
  writeFile(outside_.path() + "/folder/f.jpg", dated);
  ASSERT_TRUE(QFile::link(outside_.path() + "/e.jpg", pictures() + "/link.jpg"));
  ASSERT_TRUE(QFile::link(outside_.path() + "/folder", pictures() + "/linked folder"));
  const QDateTime modified(QDate(2019, 6, 7), QTime(8, 9, 10));
  QFile png(pictures() + "/trip/b.PNG");
  // Setting a file time needs an open file, and ReadWrite opens it without truncating the
  // contents.
  ASSERT_TRUE(png.open(QIODevice::ReadWrite) && png.setFileTime(modified, QFileDevice::FileModificationTime));
  png.close();

  const PicturesLibrary library(pictures());
  const QList<PhotoAsset> assets = library.fetchAssets();
  QStringList files;
  for (const PhotoAsset& asset : assets) files.append(asset.resources.value(0).file);
  // b.PNG sorts by its modification time in 2019, a.jpg by its EXIF date in 2020, and raw.NEF by
  // the moment it was written just now.
  EXPECT_EQ(files, (QStringList{pictures() + "/trip/b.PNG", pictures() + "/a.jpg", pictures() + "/trip/raw.NEF"}))
      << "oldest first; hidden, linked and unknown files left out";

  // Must be an ASSERT, since the lines below index the list.
  ASSERT_EQ(assets.size(), 3);
  EXPECT_EQ(assets[0].created, double(modified.toSecsSinceEpoch())) << "no EXIF: the modification time";
  EXPECT_EQ(assets[1].created, double(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)).toSecsSinceEpoch()));
  const PhotoResource& jpeg = assets[1].resources.value(0);
  EXPECT_EQ(jpeg.uti, "public.jpeg");
  EXPECT_EQ(jpeg.filename, "a.jpg");
  EXPECT_EQ(jpeg.reportedSize, dated.size());
  EXPECT_EQ(jpeg.locallyAvailable, true);
  EXPECT_EQ(assets[2].resources.value(0).uti, "public.camera-raw-image");

  const QList<PhotoAsset> again = PicturesLibrary(pictures()).fetchAssets();
  for (qsizetype i = 0; i < assets.size(); ++i) {
    EXPECT_FALSE(assets[i].id.contains(u'_'));
    EXPECT_EQ(assets[i].id, again.value(i).id) << "the same id in another run";
  }
  // The id follows from the path relative to the Pictures folder, not from the absolute path.
  EXPECT_EQ(assets[1].id, PicturesLibrary::idOf(QStringLiteral("a.jpg")));
  EXPECT_NE(assets[0].id, assets[1].id);
  EXPECT_EQ(library.fetchAsset(assets[2].id)->resources.value(0).file, pictures() + "/trip/raw.NEF");
  EXPECT_EQ(library.fetchAsset(QStringLiteral("nothing")), std::nullopt);
  EXPECT_EQ(library.inPlaceFolder(), pictures());
}

TEST_F(PicturesLibraryTest, StatusTellsMissingReadableAndUnreadableFoldersApart) {
  // One object is used throughout while the folder appears and loses its permissions, so the
  // status has to be read from disk on each call rather than kept from construction.
  const PicturesLibrary library(pictures());
  EXPECT_EQ(library.authorizationStatus(), "restricted") << "no folder";
  writeFile(pictures() + "/a.jpg", "x");
  EXPECT_EQ(library.authorizationStatus(), "authorized");
  EXPECT_EQ(library.requestAccess(), "authorized") << "nobody is asked";
  EXPECT_EQ(PicturesLibrary(pictures() + "/a.jpg").authorizationStatus(), "restricted") << "a file is no folder";
  // Permission bits do not stop root, so the denied state cannot be produced there.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  ASSERT_EQ(::chmod(QFile::encodeName(pictures()).constData(), 0), 0);
  // These checks are EXPECTs so that a failure still reaches the chmod below; without it the
  // temporary folder could not be cleaned up.
  EXPECT_EQ(library.authorizationStatus(), "denied");
  EXPECT_TRUE(library.fetchAssets().isEmpty());
  ::chmod(QFile::encodeName(pictures()).constData(), 0700);
}

TEST_F(PicturesLibraryTest, TheEnvironmentChoosesTheSimulatedLibraryOnlyWhenNamed) {
  const auto pictures = photoLibraryFor(FixedEnvironment({{"HOME", home_.path()}}));
  EXPECT_EQ(pictures->inPlaceFolder(), this->pictures());
  const auto simulated =
      photoLibraryFor(FixedEnvironment({{"HOME", home_.path()}, {"TOVRIN_PHOTO_LIBRARY", outside_.path()}}));
  EXPECT_EQ(simulated->inPlaceFolder(), std::nullopt);
  // An empty variable counts as not named, and with no HOME either there is no folder to read,
  // hence restricted.
  EXPECT_EQ(photoLibraryFor(FixedEnvironment({{"TOVRIN_PHOTO_LIBRARY", ""}}))->authorizationStatus(), "restricted");
  QStringList none;
  EXPECT_EQ(pictures->deleteAssets(none << QStringLiteral("x")), PhotoLibrary::Deletion::declined)
      << "its photos leave through the Trash, not the library";
}

}  // namespace
}  // namespace tovrin::platform
