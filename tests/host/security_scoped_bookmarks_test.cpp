// The folder-bookmark channel through the registry: bookmarks made, opened (fresh ones for
// replaced folders) and closed, and the argument errors.
#include "host/security_scoped_bookmarks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/channel_names.h"
#include "platform/method_channel.h"
#include "platform/platform_exception.h"
#include "support/await_task.h"

namespace tovrin::host {
namespace {

using platform::MethodChannel;
using platform::PlatformException;
using testing::awaitTask;
namespace bookmark_names = platform::channels::security_scoped_bookmarks;

// Drives the channel as a client would, by method name and argument map, and checks the effect on
// the SecurityScopedBookmarks object behind it. Each test has its own registry and folder, so no
// access carries over.
class SecurityScopedBookmarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    // The channel answers resolved paths. If the temporary folder is itself reached through a
    // link, an unresolved path here would never equal those answers.
    folder_ = QDir(root_.path()).canonicalPath() + QStringLiteral("/Photos");
    ASSERT_TRUE(QDir().mkpath(folder_));
  }

  // Waits for the answer; an error answer comes out as an exception, which errorOf() turns into
  // values.
  QVariant call(const char* method, const QVariant& arguments = {}) {
    return awaitTask(channel_.invokeMethod(QString::fromLatin1(method), arguments));
  }
  QString create(const QString& path) { return call(bookmark_names::kCreate, QVariantMap{{"path", path}}).toString(); }
  // Keeps the raw QVariant, so that a null answer (no folder found) can be told from a map.
  QVariant start(const QString& bookmark) {
    return call(bookmark_names::kStartAccessing, QVariantMap{{"bookmark", bookmark}});
  }

  // The error code and message a call answers; empty when it succeeds.
  std::pair<QString, QString> errorOf(const char* method, const QVariant& arguments) {
    try {
      call(method, arguments);
    } catch (const PlatformException& e) {
      // Checked for each error a test provokes: the channel sends a code and a message but no
      // details.
      EXPECT_FALSE(e.details().isValid());
      return {e.code(), e.message()};
    }
    return {};
  }

  QTemporaryDir root_;
  QString folder_;
  // The order of these members matters: the registry must exist before the bookmarks register with
  // it and before the channel is built on it.
  platform::MethodChannelRegistry registry_;
  // This is the same object that serves the calls, so tests can read activePaths() and
  // accessesStarted() directly.
  std::shared_ptr<SecurityScopedBookmarks> bookmarks_ = SecurityScopedBookmarks::registerWith(registry_);
  MethodChannel channel_{bookmark_names::kName, registry_};
};

TEST_F(SecurityScopedBookmarksTest, CreatedBookmarkStartsAccessToTheSameFolder) {
  const QString bookmark = create(folder_);
  ASSERT_FALSE(bookmark.isEmpty());
  // Starting refuses a bookmark with a line break, as the argument cases below show, so create
  // must not wrap its text.
  EXPECT_FALSE(bookmark.contains(QLatin1Char('\n')));
  EXPECT_TRUE(bookmarks_->activePaths().isEmpty()) << "create starts no access";

  // The whole map is compared, so an unneeded "bookmark" entry would fail here.
  EXPECT_EQ(start(bookmark), QVariant(QVariantMap{{"path", folder_}})) << "not stale: no fresh bookmark";
  EXPECT_EQ(bookmarks_->activePaths(), QStringList{folder_});

  // A path reached through a link or with dots resolves to the folder's own path.
  ASSERT_TRUE(QFile::link(folder_, root_.filePath("link")));
  // The link leads to Photos, whose parent is the root, so "link/.." must come back as the root's
  // own path.
  EXPECT_EQ(start(create(root_.filePath("link/.."))).toMap().value("path"),
            QVariant(QDir(root_.path()).canonicalPath()));
  EXPECT_EQ(start(create(root_.filePath("link"))).toMap().value("path"), QVariant(folder_));
  // The access stands under the resolved path only.
  call(bookmark_names::kStopAccessing, QVariantMap{{"path", root_.filePath("link")}});
  // The stop above named the link and not the folder it leads to, so it ended nothing.
  EXPECT_TRUE(bookmarks_->activePaths().contains(folder_));
}

TEST_F(SecurityScopedBookmarksTest, TwoStartsMakeOneAccessThatOneStopEnds) {
  const QString first = create(folder_);
  // The trailing slash makes the text differ while the folder stays the same; both bookmarks must
  // resolve to one path and share one access.
  const QString second = create(folder_ + QStringLiteral("/"));
  EXPECT_EQ(start(first).toMap().value("path"), QVariant(folder_));
  EXPECT_EQ(start(second).toMap().value("path"), QVariant(folder_));
  // Two starts, one access: accesses are not counted per start, so the single stop below is enough
  // to end it.
  EXPECT_EQ(bookmarks_->accessesStarted(), 1);
  EXPECT_EQ(bookmarks_->activePaths(), QStringList{folder_});

  EXPECT_FALSE(call(bookmark_names::kStopAccessing, QVariantMap{{"path", folder_}}).isValid());
  EXPECT_TRUE(bookmarks_->activePaths().isEmpty());
  // A path never started, stopped twice, or no path at all: null, and nothing changes.
  const QVariant stops[] = {QVariantMap{{"path", folder_}}, QVariantMap{{"path", "/nowhere"}}, QVariant(),
                            QVariantMap{{"path", 7}}, QVariantList{folder_}};
  // A stop never answers an error, even with a number for the path or a list for the map.
  for (const QVariant& arguments : stops) EXPECT_FALSE(call(bookmark_names::kStopAccessing, arguments).isValid());
  // The count is of accesses ever started, so it stays at 1 after the stop while activePaths() is
  // empty.
  EXPECT_EQ(bookmarks_->accessesStarted(), 1);
}

TEST_F(SecurityScopedBookmarksTest, ReplacedFolderIsStaleAndGetsAFreshBookmark) {
  const QString old = create(folder_);
  // The new folder is made while the old one still exists, so it cannot reuse its inode.
  const QString replacement = root_.filePath("Photos.new");
  ASSERT_TRUE(QDir().mkpath(replacement));
  // The old folder has to go before the rename, which needs the name to be free.
  ASSERT_TRUE(QDir(folder_).removeRecursively());
  ASSERT_TRUE(QDir().rename(replacement, folder_));

  // The path still exists but is a different folder on disk. The access starts all the same, and
  // the answer carries a new bookmark beside the path.
  const QVariantMap result = start(old).toMap();
  EXPECT_EQ(result.value("path"), QVariant(folder_));
  const QString fresh = result.value("bookmark").toString();
  ASSERT_FALSE(fresh.isEmpty()) << "a stale bookmark is renewed";
  EXPECT_NE(fresh, old);
  // No "bookmark" entry this time: the renewed one matches the folder now in place, so a client
  // that stores it is not asked to renew again.
  EXPECT_EQ(start(fresh), QVariant(QVariantMap{{"path", folder_}})) << "the fresh bookmark is not stale";
}

TEST_F(SecurityScopedBookmarksTest, BookmarksThatResolveToNoFolderAnswerNull) {
  const QString gone = create(folder_);
  ASSERT_TRUE(QDir(folder_).removeRecursively());
  // Complete in form, with path, device and inode, but its path does not exist, so there is no
  // folder to open whatever the two numbers are.
  const QByteArray noFolderJson = R"({"path":"/nowhere/at/all","device":1,"inode":2})";
  const QString cases[] = {
      gone,                                                              // the folder vanished
      QString::fromLatin1(QByteArray("garbage \x01\x02").toBase64()),    // base64 of no bookmark
      QString::fromLatin1(QByteArray(R"({"path":"/tmp"})").toBase64()),  // no identity
      QString::fromLatin1(noFolderJson.toBase64()),
      QString(),  // empty: base64 of nothing
  };
  // These answer null rather than an error: the text is valid base64 and only what it holds leads
  // nowhere. Text that is not base64 is an argument error, tested below.
  for (const QString& bookmark : cases) EXPECT_FALSE(start(bookmark).isValid()) << bookmark.toStdString();
  EXPECT_TRUE(bookmarks_->activePaths().isEmpty());
}

TEST_F(SecurityScopedBookmarksTest, ArgumentAndCreationErrors) {
  // Create must tell an existing path that is no folder from a path that does not exist, so one
  // case needs a real file.
  QFile file(root_.filePath("photo.jpg"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString badArgs = QString::fromLatin1(bookmark_names::kBadArgs);
  const QString createFailed = QString::fromLatin1(bookmark_names::kCreateFailed);
  // Unusable arguments give the bad-arguments code and name the missing entry. A path that create
  // cannot use gives the creation code, with the path, a colon and the system's reason as the
  // message.
  const struct {
    const char* name;
    const char* method;
    QVariant arguments;
    QString code;
    QString message;
  } cases[] = {
      {"start of text that is not base64", bookmark_names::kStartAccessing, QVariantMap{{"bookmark", "%%%"}}, badArgs,
       "bookmark missing"},
      {"start with line breaks", bookmark_names::kStartAccessing, QVariantMap{{"bookmark", "YWJj\nZGVm"}}, badArgs,
       "bookmark missing"},
      {"start without arguments", bookmark_names::kStartAccessing, QVariant(), badArgs, "bookmark missing"},
      {"start with a number", bookmark_names::kStartAccessing, QVariantMap{{"bookmark", 12}}, badArgs,
       "bookmark missing"},
      {"start with a list", bookmark_names::kStartAccessing, QVariantList{"abc"}, badArgs, "bookmark missing"},
      {"create without arguments", bookmark_names::kCreate, QVariant(), badArgs, "path missing"},
      {"create with a list", bookmark_names::kCreate, QVariantList{folder_}, badArgs, "path missing"},
      {"create of a file", bookmark_names::kCreate, QVariantMap{{"path", file.fileName()}}, createFailed,
       file.fileName() + QStringLiteral(": Not a directory")},
      {"create of nothing", bookmark_names::kCreate, QVariantMap{{"path", root_.filePath("missing")}}, createFailed,
       root_.filePath("missing") + QStringLiteral(": No such file or directory")},
  };
  for (const auto& c : cases) {
    const auto [code, message] = errorOf(c.method, c.arguments);
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
  // An unknown method is reported by its own exception type instead of one of the codes above.
  EXPECT_THROW(call("resolve", QVariantMap{{"path", folder_}}), platform::MethodNotImplementedException);
}

}  // namespace
}  // namespace tovrin::host
