// Folder access through the host's real bookmark channel, over folders the test makes: what
// the store build remembers, restores and forgets, in what order and with which log lines;
// that the direct build touches nothing; and that overlapping changes keep each other's.
#include "services/photos/folder_access.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "host/security_scoped_bookmarks.h"
#include "platform/channel_names.h"
#include "platform/method_channel_registry.h"
#include "services/settings/preferences.h"
#include "support/await_task.h"
#include "support/fixed_environment.h"
#include "support/log_home.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::Json;
namespace bookmark_names = platform::channels::security_scoped_bookmarks;

// The store build's folder access over the host's handler (installed in the process's
// registry, with every call recorded), logging to a log of the test's own.
class FolderAccessTest : public testing::LogHomeTest {
 protected:
  // Each call is recorded before it is handled, so calls_ keeps the channel's traffic in order,
  // refused stops included.
  FolderAccessTest() {
    platform::MethodChannelRegistry::instance().setHandler(
        bookmark_names::kName, [this](const platform::MethodCall& call, platform::MethodReply reply) {
          calls_.append(call.method);
          // Answered here, so the host never sees the stop: FolderAccess gets an error while the
          // host's own state stays as it was.
          if (call.method == bookmark_names::kStopAccessing && failStop_) return reply.error("STOP_FAILED", "refused");
          host_->handle(call, reply);
        });
    awaitTask(log_.init());
  }
  // The registry belongs to the process and outlives the fixture, so the handler that captured
  // this must go before the members it uses are destroyed.
  ~FolderAccessTest() override { platform::MethodChannelRegistry::instance().setHandler(bookmark_names::kName, {}); }

  QString makeFolder(const QString& name) {
    const QString path = folders_.filePath(name);
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }

  // Puts a new folder at `path`, keeping the old one aside so that the new one cannot reuse
  // its inode: bookmarks of the old one turn stale.
  void replaceFolder(const QString& path) {
    ASSERT_TRUE(QDir().rename(path, path + ".old"));
    ASSERT_TRUE(QDir().mkpath(path));
  }

  static FolderBookmarks saved() { return awaitTask(FolderAccess::load()); }
  static QStringList pathsOf(const FolderBookmarks& bookmarks) {
    QStringList paths;
    for (const auto& entry : bookmarks) paths.append(entry.first);
    return paths;
  }
  static void storeText(const QString& text) {
    awaitTask(Preferences::batch([text](PreferencesStore& store) { store.setValue("folder_bookmarks", text); }));
  }

  // The log's lines of `event`.
  QList<Json> linesOf(const QString& event) const {
    QList<Json> lines;
    for (const Json& line : jsonLines(currentLog())) {
      if (line.value("ev", "") == event.toStdString()) lines.append(line);
    }
    return lines;
  }

  // With this variable set, FolderAccess acts as the store build; without it, as the direct one.
  // access_ is built from storeBuild_ and log_, so both must stay declared before it.
  testing::FixedEnvironment storeBuild_{{{"APP_SANDBOX_CONTAINER_ID", "com.quorvelworks.tovrin"}}};
  testing::FixedEnvironment directBuild_;
  DiagnosticsLog log_;
  FolderAccess access_{storeBuild_, log_};
  std::shared_ptr<host::SecurityScopedBookmarks> host_ = std::make_shared<host::SecurityScopedBookmarks>();
  QStringList calls_;
  bool failStop_ = false;
  QTemporaryDir folders_;
};

TEST_F(FolderAccessTest, RestoresThreeSavedOfWhichTwoOpenAndOneIsRefreshed) {
  const QString zeta = makeFolder("zeta"), alpha = makeFolder("alpha"), mid = makeFolder("mid");
  // Remembered in an order that is not alphabetical, so a store that sorted its paths would fail
  // the comparison below.
  for (const QString& path : {zeta, alpha, mid}) awaitTask(access_.remember(path));
  const FolderBookmarks before = saved();
  ASSERT_EQ(pathsOf(before), (QStringList{zeta, alpha, mid}));
  replaceFolder(alpha);                        // stale
  ASSERT_TRUE(QDir(mid).removeRecursively());  // resolves to nothing
  calls_.clear();

  awaitTask(access_.restoreAll());
  // One start for each saved folder, the missing one included, and no other call: alpha's new
  // bookmark therefore has to come from the answer to its start.
  EXPECT_EQ(calls_, QStringList(3, bookmark_names::kStartAccessing));
  const FolderBookmarks after = saved();
  EXPECT_EQ(pathsOf(after), (QStringList{zeta, alpha, mid}));
  EXPECT_EQ(after[0].second, before[0].second);
  EXPECT_NE(after[1].second, before[1].second);
  EXPECT_EQ(after[2].second, before[2].second);  // kept for the next launch
  const QList<Json> restored = linesOf("folder_bookmarks_restored");
  ASSERT_EQ(restored.size(), 1);
  EXPECT_EQ(restored[0]["f"]["saved"], 3);
  // zeta and alpha opened: a stale bookmark still counts as restored, while mid, whose folder is
  // gone, does not.
  EXPECT_EQ(restored[0]["f"]["restored"], 2);
  EXPECT_EQ(host_->activePaths(), (QStringList{alpha, zeta}));

  // Nothing refreshed this time: nothing is written.
  const ino_t inode = preferencesFileInode();
  awaitTask(access_.restoreAll());
  // A save leaves the preferences under a new inode, so the same inode means no write. mid fails
  // to open again here, and that alone causes no save.
  EXPECT_EQ(preferencesFileInode(), inode);
}

TEST_F(FolderAccessTest, NothingSavedMeansNoCallAndNoWrite) {
  const ino_t inode = preferencesFileInode();
  awaitTask(access_.restoreAll());
  EXPECT_TRUE(calls_.isEmpty());
  EXPECT_EQ(preferencesFileInode(), inode);
  const QList<Json> restored = linesOf("folder_bookmarks_restored");
  ASSERT_EQ(restored.size(), 1);
  EXPECT_EQ(restored[0]["f"]["saved"], 0);
  EXPECT_EQ(restored[0]["f"]["restored"], 0);
}

TEST_F(FolderAccessTest, ForgetRemovesStopsAndAlwaysSaves) {
  const QString a = makeFolder("a"), b = makeFolder("b");
  awaitTask(access_.remember(a));
  awaitTask(access_.remember(b));
  calls_.clear();

  struct Case {
    const char* name;
    QStringList paths;
    bool failStop;
    QStringList calls;
    QStringList left;
  };
  // The cases run in sequence on one store: a and b are both saved until the third case removes a,
  // and the last removes b.
  const Case cases[] = {
      {"unknown path", {"/nowhere"}, false, {}, {a, b}},
      {"no paths", {}, false, {}, {a, b}},
      {"failing stop", {a}, true, {bookmark_names::kStopAccessing}, {b}},
      {"the rest", {b, "/nowhere", b}, false, {bookmark_names::kStopAccessing}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    failStop_ = c.failStop;
    calls_.clear();
    const ino_t inode = preferencesFileInode();
    awaitTask(access_.forget(c.paths));
    // In the last case b is named twice yet stopped once, and /nowhere, never saved, gets no stop.
    EXPECT_EQ(calls_, c.calls);
    // A refused stop does not keep a: it leaves the saved list all the same.
    EXPECT_EQ(pathsOf(saved()), c.left);
    EXPECT_NE(preferencesFileInode(), inode);  // stored every time
  }
}

TEST_F(FolderAccessTest, RememberReplacesInPlaceAndLogsAHostError) {
  const QString a = makeFolder("a"), b = makeFolder("b");
  // Text that does not parse counts as nothing saved: the first remember starts from an empty list
  // and overwrites it.
  storeText("{not json");
  awaitTask(access_.remember(a));
  awaitTask(access_.remember(b));
  const QString first = saved()[0].second;
  replaceFolder(a);
  awaitTask(access_.remember(a));
  const FolderBookmarks bookmarks = saved();
  // a has a new bookmark but keeps its first place instead of moving behind b.
  EXPECT_EQ(pathsOf(bookmarks), (QStringList{a, b}));
  EXPECT_NE(bookmarks[0].second, first);

  // No bookmark can be made for a folder that does not exist; remember still completes without
  // throwing, leaves the list alone and logs the host's code.
  awaitTask(access_.remember(folders_.filePath("missing")));
  EXPECT_EQ(pathsOf(saved()), (QStringList{a, b}));
  const QList<Json> failed = linesOf("folder_bookmark_create_failed");
  ASSERT_EQ(failed.size(), 1);
  EXPECT_EQ(failed[0]["f"]["code"], bookmark_names::kCreateFailed);
}

TEST_F(FolderAccessTest, ARememberDuringRestoreKeepsBoth) {
  const QString old = makeFolder("old"), added = makeFolder("added");
  awaitTask(access_.remember(old));
  replaceFolder(old);  // restore refreshes and saves
  const QString stale = saved()[0].second;

  // QCoro tasks start running when called, so both changes are under way before either is awaited.
  // If each saved a list read before the other's save, the later write would drop the added folder
  // or bring back the stale bookmark.
  QCoro::Task<> restoring = access_.restoreAll();
  QCoro::Task<> remembering = access_.remember(added);
  awaitTask(std::move(restoring));
  awaitTask(std::move(remembering));
  const FolderBookmarks bookmarks = saved();
  EXPECT_EQ(pathsOf(bookmarks), (QStringList{old, added}));
  EXPECT_NE(bookmarks[0].second, stale);
}

TEST_F(FolderAccessTest, TheDirectBuildTouchesNothing) {
  FolderAccess direct(directBuild_, log_);
  const QString a = makeFolder("a");
  // A valid map with one entry, so restoring or forgetting would have something to act on. The
  // inode is taken after this write, which changes it.
  storeText(R"({"/x":"Ym9va21hcms="})");
  const ino_t inode = preferencesFileInode();
  awaitTask(direct.remember(a));
  awaitTask(direct.restoreAll());
  awaitTask(direct.forget({"/x"}));
  EXPECT_TRUE(calls_.isEmpty());
  EXPECT_EQ(preferencesFileInode(), inode);
  EXPECT_EQ(eventsIn(currentLog()), QStringList{"session_start"});
}

TEST_F(FolderAccessTest, SavedTextThatIsJsonButNoMapOfTextsFails) {
  storeText("[1,2]");
  // Unlike text that does not parse, JSON of the wrong shape throws: here a list instead of a map,
  // below a number where a bookmark's text belongs.
  EXPECT_THROW(saved(), std::runtime_error);
  storeText(R"({"/a": 5})");
  EXPECT_THROW(saved(), std::runtime_error);
}

}  // namespace
}  // namespace tovrin::app
