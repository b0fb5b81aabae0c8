// The names shown for photos: a plain file's name and short folder by HOME, the original name
// of a Photos-library copy asked from a host the test plays (one call per path, shared while
// it runs), the fallbacks when the host has no name or fails, and the text a row shows.
#include "services/photos/original_file_name.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/channel_names.h"
#include "platform/method_channel_registry.h"
#include "platform/platform_exception.h"
#include "services/deletion/committed_delete.h"
#include "services/photos/apple_photo_library.h"
#include "services/system/app_support_root.h"
#include "support/await_task.h"
#include "support/fixed_environment.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::FixedEnvironment;
namespace photo_library_names = platform::channels::photo_library;

// Follows a photo path to the name shown for it, first through the plain function with a given
// HOME, then through OriginalFileNames, which asks the host for library copies and uses the file
// system name for other paths. A fixture test sets answer_, failing_ or holding_ before it calls
// resolve, and reads calls_ afterwards to see what the host was asked. While holding_ is true,
// replies wait in held_ until release() sends them, which lets a test act in the middle of a
// lookup.
TEST(FileNameFromFilesystemPathTest, ShortensTheFolderInsideHome) {
  // HOME must match whole path parts: "/home/al" is a text prefix of "/home/alice" but does not
  // contain it, so that folder stays in full. A final slash on HOME makes no difference.
  const struct {
    const char* name;
    std::optional<QString> home;
    QString path;
    std::optional<QString> folder;
  } cases[] = {
      {"inside home", QStringLiteral("/home/alice"), "/home/alice/Pictures/2023/a.jpg",
       QStringLiteral("~/Pictures/2023")},
      {"home itself", QStringLiteral("/home/alice"), "/home/alice/a.jpg", QStringLiteral("~")},
      {"home written with a final slash", QStringLiteral("/home/alice/"), "/home/alice/a.jpg", QStringLiteral("~")},
      {"a longer name beside home", QStringLiteral("/home/al"), "/home/alice/a.jpg", QStringLiteral("/home/alice")},
      {"outside home", QStringLiteral("/home/alice"), "/media/usb/DCIM/a.jpg", QStringLiteral("/media/usb/DCIM")},
      {"an empty HOME", QString(""), "/home/alice/a.jpg", QStringLiteral("/home/alice")},
      {"no HOME", std::nullopt, "/home/alice/a.jpg", QStringLiteral("/home/alice")},
  };
  for (const auto& c : cases) {
    QMap<QString, QString> variables;
    // A missing HOME is left out of the map, so it differs from an empty one. Both leave the
    // folder unshortened.
    if (c.home) variables.insert(QStringLiteral("HOME"), *c.home);
    const OriginalFileName name = fileNameFromFilesystemPath(c.path, FixedEnvironment(variables));
    EXPECT_EQ(name, (OriginalFileName{QStringLiteral("a.jpg"), c.folder, PhotoOrigin::file})) << c.name;
  }
}

// A photo-library host whose "originalFilenames" answers the test gives, held until the
// test releases them; it counts its calls.
class OriginalNamesTest : public ::testing::Test {
 protected:
  OriginalNamesTest() {
    // Library copies are recognised by their place under this root, so it must be the one
    // cachePath() builds on.
    AppSupportRoot::setForTesting(support_.path());
    platform::MethodChannelRegistry::instance().setHandler(
        photo_library_names::kName, [this](const platform::MethodCall& call, platform::MethodReply reply) {
          // On another method the ASSERT returns from the handler at once, so the call is neither
          // recorded nor answered.
          ASSERT_EQ(call.method, QLatin1String(photo_library_names::kOriginalFilenames));
          calls_.append(call.arguments.toMap().value(QStringLiteral("ids")).toStringList());
          // The reply is stored even when it is not held back, so immediate and delayed answers
          // take the same way through release().
          held_.append(reply);
          if (!holding_) release();
        });
  }
  ~OriginalNamesTest() override {
    platform::MethodChannelRegistry::instance().setHandler(photo_library_names::kName, {});
    AppSupportRoot::setForTesting(std::nullopt);
  }

  // Sends answer_ or the error as they are now, not as they were when the call came in. Clearing
  // the list afterwards keeps a reply from being sent twice.
  void release() {
    for (const platform::MethodReply& reply : held_) {
      if (failing_) {
        reply.error(QStringLiteral("failed"), QStringLiteral("no library"));
      } else {
        reply.success(answer_);
      }
    }
    held_.clear();
  }

  QString cachePath(const QString& name) const { return support_.path() + "/photos_cache/library/" + name; }

  QTemporaryDir support_;
  // A fixed HOME makes the shortened folders independent of the machine that runs the test.
  FixedEnvironment environment_{{{QStringLiteral("HOME"), QStringLiteral("/home/alice")}}};
  // Built from environment_, so it has to be declared after it: members are initialised in the
  // order of declaration.
  OriginalFileNames names_{environment_};
  QList<QStringList> calls_;
  QList<platform::MethodReply> held_;
  QVariantMap answer_;
  bool holding_ = false;
  bool failing_ = false;
};

TEST_F(OriginalNamesTest, TwoRequestsDuringOneLookupMakeOneHostCall) {
  answer_ = {{QStringLiteral("ABC/L0/001"), QStringLiteral("IMG_0001.HEIC")}};
  holding_ = true;
  // The asset id comes from the file name, with the extension dropped and underscores turned into
  // slashes: ABC_L0_001.heic asks for ABC/L0/001.
  const QString path = cachePath(QStringLiteral("ABC_L0_001.heic"));
  QCoro::Task<OriginalFileName> first = names_.resolve(path);
  QCoro::Task<OriginalFileName> second = names_.resolve(path);
  // Lets both lookups run as far as they can while the host is silent. One held reply then means
  // that the second request joined the first.
  testing::processPostedEvents();
  ASSERT_EQ(held_.size(), 1);
  release();
  const OriginalFileName expected{QStringLiteral("IMG_0001.HEIC"), std::nullopt, PhotoOrigin::applePhotos};
  EXPECT_EQ(awaitTask(std::move(first)), expected);
  EXPECT_EQ(awaitTask(std::move(second)), expected);
  // holding_ is still true here, so a new host call would be left without an answer. The result
  // has to come from the finished lookup.
  EXPECT_EQ(awaitTask(names_.resolve(path)), expected) << "a finished lookup is kept";
  EXPECT_EQ(calls_, QList<QStringList>{{QStringLiteral("ABC/L0/001")}});
}

TEST_F(OriginalNamesTest, WithoutAHostNameTheCopyFallsBackAndARowShowsTheFallbackText) {
  const QString fallback = QStringLiteral("Photo from your library");
  const struct {
    const char* name;
    QVariantMap answer;
    bool failing;
  } cases[] = {
      {"a deleted asset", {}, false},
      {"an empty name", {{QStringLiteral("DEL/1"), QString()}}, false},
      {"a host error", {}, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    answer_ = c.answer;
    failing_ = c.failing;
    // Each case gets its own path, DEL_1.jpg to DEL_3.jpg, because a finished lookup is kept and
    // could otherwise answer for the next case.
    const QString file = QStringLiteral("DEL_%1.jpg").arg(++n);
    const OriginalFileName name = awaitTask(names_.resolve(cachePath(file)));
    // The fallback is the name of the cache copy, still marked as coming from the photo library. A
    // host error ends here too and does not reach the caller.
    EXPECT_EQ(name, (OriginalFileName{file, std::nullopt, PhotoOrigin::applePhotos})) << c.name;
    // For a library copy that has only its cache file name, the row shows the given text and not
    // DEL_1.jpg. A plain file whose name equals its path's file name is shown by that name, so the
    // origin makes the difference.
    EXPECT_EQ(shownFileName(name, cachePath(file), fallback), fallback) << c.name;
  }
}

TEST_F(OriginalNamesTest, PlainFilesAskNoHost) {
  const OriginalFileName home = awaitTask(names_.resolve(QStringLiteral("/home/alice/a.jpg")));
  // A path outside both HOME and the library cache keeps its full folder, and it needs no host
  // either.
  const OriginalFileName outside = awaitTask(names_.resolve(QStringLiteral("/srv/photos/b.jpg")));
  EXPECT_EQ(home, (OriginalFileName{QStringLiteral("a.jpg"), QStringLiteral("~"), PhotoOrigin::file}));
  EXPECT_EQ(outside, (OriginalFileName{QStringLiteral("b.jpg"), QStringLiteral("/srv/photos"), PhotoOrigin::file}));
  EXPECT_EQ(shownFileName(home, QStringLiteral("/home/alice/a.jpg"), QStringLiteral("fallback")),
            QStringLiteral("a.jpg"));
  EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(OriginalNamesTest, TheLibraryKeepsOnlyNonEmptyTextNames) {
  EXPECT_TRUE(awaitTask(ApplePhotoLibrary::originalFilenames({})).isEmpty());
  EXPECT_TRUE(calls_.isEmpty()) << "no ids, no call";
  // Only A has a usable name. The empty text, the number and the null are left out of the result:
  // 7 is not turned into "7", and no id is mapped to an empty name.
  answer_ = {{QStringLiteral("A"), QStringLiteral("a.jpg")},
             {QStringLiteral("B"), QString()},
             {QStringLiteral("C"), 7},
             {QStringLiteral("D"), QVariant()}};
  const QHash<QString, QString> found = awaitTask(ApplePhotoLibrary::originalFilenames({"A", "B", "C", "D"}));
  EXPECT_EQ(found, (QHash<QString, QString>{{QStringLiteral("A"), QStringLiteral("a.jpg")}}));
}

}  // namespace
}  // namespace tovrin::app
