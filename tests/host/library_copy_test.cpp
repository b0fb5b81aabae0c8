// A commit's library photos against a simulated Photos library served by the host's channel:
// a cache copy that vanished is fetched again and written, a plain file needs no copy, and
// the library's deletion answers true for no assets without a call and false when declined.
#include "services/deletion/photo_deletion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "host/photo_library_channel.h"
#include "platform/channel_names.h"
#include "platform/method_channel_registry.h"
#include "platform/simulated_photo_library.h"
#include "services/photos/apple_photo_library.h"
#include "services/system/app_support_root.h"
#include "support/await_task.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
namespace names = platform::channels::photo_library;

// One local asset "LIB/1" with the bytes "original", in a library written by the test.
class LibraryCopyTest : public ::testing::Test {
 protected:
  // The support root is redirected first, so the cache paths used later lie in a temporary folder.
  // The handler's capture keeps the channel alive until the handler is replaced.
  LibraryCopyTest() {
    AppSupportRoot::setForTesting(support_.path());
    writeLibrary(false);
    auto channel =
        std::make_shared<host::PhotoLibraryChannel>(std::make_shared<platform::SimulatedPhotoLibrary>(library_.path()));
    platform::MethodChannelRegistry::instance().setHandler(
        names::kName, [this, channel](const platform::MethodCall& call, platform::MethodReply reply) {
          methods_.append(call.method);
          channel->handle(call, std::move(reply));
        });
  }
  // The handler captured this, and the support root names a folder about to be removed, so both
  // must be undone before the members go.
  ~LibraryCopyTest() override {
    platform::MethodChannelRegistry::instance().setHandler(names::kName, {});
    AppSupportRoot::setForTesting(std::nullopt);
  }

  // Writes the whole library afresh, truncating what is there, so a test can call it again to
  // change the answer to deletions and to have the asset back. The channel is made once, so the
  // simulated library has to pick up the new file without being rebuilt.
  void writeLibrary(bool declineDeletion) {
    QDir(library_.path()).mkpath(QStringLiteral("originals"));
    QFile original(library_.filePath(QStringLiteral("originals/IMG_1.JPG")));
    ASSERT_TRUE(original.open(QIODevice::WriteOnly));
    original.write("original");
    // The size is the length of the bytes written above: "original" has 8.
    const QJsonObject resource{
        {"type", 1},    {"file", "originals/IMG_1.JPG"}, {"uti", "public.jpeg"}, {"filename", "IMG_1.JPG"}, {"size", 8},
        {"local", true}};
    const QJsonObject asset{{"id", "LIB/1"}, {"created", 1'700'000'000}, {"resources", QJsonArray{resource}}};
    QFile json(library_.filePath(QStringLiteral("library.json")));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(QJsonDocument(QJsonObject{{"authorization", "authorized"},
                                         {"declineDeletion", declineDeletion},
                                         {"assets", QJsonArray{asset}}})
                   .toJson());
  }

  // Sets nothing but the path, so the asset has to be found from the cache file's name.
  static bridge::PhotoDto photoAt(const QString& path) {
    bridge::PhotoDto photo;
    photo.path = path.toStdString();
    return photo;
  }
  // The name is the asset's id with its slash replaced: LIB/1 becomes LIB_1.jpg, under the
  // redirected support root.
  QString cacheCopy() const { return support_.path() + QStringLiteral("/photos_cache/library/LIB_1.jpg"); }

  QTemporaryDir support_;
  QTemporaryDir library_;
  QStringList methods_;
};

TEST_F(LibraryCopyTest, AVanishedCacheCopyIsFetchedAgain) {
  ASSERT_FALSE(QFile::exists(cacheCopy()));
  // The test makes no photos_cache folder, so the folders have to be created along with the file.
  EXPECT_TRUE(awaitTask(ensureLibraryCopy(photoAt(cacheCopy()))));
  QFile copy(cacheCopy());
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), "original");
  EXPECT_EQ(methods_, QStringList{names::kReadData});

  EXPECT_TRUE(awaitTask(ensureLibraryCopy(photoAt(cacheCopy()))));
  EXPECT_EQ(methods_.size(), 1) << "an existing copy is not fetched";
}

// A true result means that no library copy is lacking, not that the file exists: the plain file is
// gone and still gives true. For the asset the library lacks, the result is false and no file is
// left behind, not even an empty one.
TEST_F(LibraryCopyTest, APlainFileOrACopyWithoutBytes) {
  const struct {
    const char* name;
    QString path;
    bool ensured;
  } cases[] = {
      {"a vanished plain file", support_.filePath(QStringLiteral("Pictures/gone.jpg")), true},
      {"a copy of an asset the library lacks", support_.path() + QStringLiteral("/photos_cache/library/NONE_1.jpg"),
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(awaitTask(ensureLibraryCopy(photoAt(c.path))), c.ensured) << c.name;
    EXPECT_FALSE(QFile::exists(c.path)) << c.name;
  }
}

TEST_F(LibraryCopyTest, DeletingAssets) {
  EXPECT_TRUE(awaitTask(ApplePhotoLibrary::deleteAssets({})));
  EXPECT_TRUE(methods_.isEmpty()) << "no assets, no call";
  writeLibrary(/*declineDeletion=*/true);
  EXPECT_FALSE(awaitTask(ApplePhotoLibrary::deleteAssets({QStringLiteral("LIB/1")})));
  writeLibrary(/*declineDeletion=*/false);
  EXPECT_TRUE(awaitTask(ApplePhotoLibrary::deleteAssets({QStringLiteral("LIB/1")})));
  // The declined deletion reached the channel just like the accepted one; the request with no
  // assets left no entry.
  EXPECT_EQ(methods_, (QStringList{names::kDeleteAssets, names::kDeleteAssets}));
}

}  // namespace
}  // namespace tovrin::app
