// The undo of a commit with restore steps the test records: only application-trash and
// system-Trash entries come back, each once, a failing entry does not stop the next, and
// Android-library entries go through a media-store host the test plays.
#include "services/deletion/undo_committed_deletes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/channel_names.h"
#include "platform/method_channel_registry.h"
#include "services/trash/trash_api.h"
#include "support/await_task.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

CommittedDelete entry(const char* id, DeleteKind kind, bool finalized = false) {
  CommittedDelete committed;
  committed.entryId = QString::fromLatin1(id);
  committed.kind = kind;
  committed.finalized = finalized;
  committed.photo.id = QString::fromLatin1(id).size();
  return committed;
}

class UndoCommittedDeletesTest : public ::testing::Test {
 protected:
  UndoSteps steps() {
    UndoSteps undo;
    undo.mediaStoreId = [this](const CommittedDelete& e) { return mediaStoreIds_.value(e.entryId); };
    undo.restore = [this](QString id) -> QCoro::Task<> {
      restored_.append(id);
      if (id == gone_) throw TrashEntryGone();
      co_return;
    };
    undo.beforeRestore = [this]() -> QCoro::Task<> {
      ++prepared_;
      co_return;
    };
    return undo;
  }
  void undo(QList<CommittedDelete>& entries) { awaitTask(undoCommittedDeletes(entries, steps(), records_)); }

  QStringList restored_;
  int prepared_ = 0;
  QString gone_;
  QHash<QString, std::optional<qint64>> mediaStoreIds_;
  QTemporaryDir folder_;
  AndroidLibraryTrashStore records_{folder_.filePath(QStringLiteral("android_library_trash.json"))};
};

TEST_F(UndoCommittedDeletesTest, OnlyTrashEntriesComeBackAndOnlyOnce) {
  QList<CommittedDelete> entries{entry("", DeleteKind::permanent, true), entry("lib", DeleteKind::appleLibrary),
                                 entry("t1", DeleteKind::tovrinTrash)};
  undo(entries);
  EXPECT_EQ(restored_, QStringList{"t1"});
  EXPECT_EQ(prepared_, 1);
  EXPECT_FALSE(entries[1].restored);
  EXPECT_TRUE(entries[2].restored);

  undo(entries);
  EXPECT_EQ(restored_, QStringList{"t1"}) << "a second undo restores nothing more";
}

TEST_F(UndoCommittedDeletesTest, AGoneEntryDoesNotStopTheNext) {
  gone_ = QStringLiteral("t1");
  QList<CommittedDelete> entries{entry("t1", DeleteKind::tovrinTrash), entry("s2", DeleteKind::systemTrash),
                                 entry("t3", DeleteKind::tovrinTrash, /*finalized=*/true)};
  undo(entries);
  EXPECT_EQ(restored_, (QStringList{"t1", "s2"}));
  EXPECT_FALSE(entries[0].restored) << "a failed restore stays unrestored";
  EXPECT_TRUE(entries[1].restored);
  EXPECT_FALSE(entries[2].restored) << "a finalized entry is left alone";
}

// A media-store host that answers "requestUntrash" with the test's answer and records the ids.
class AndroidUndoTest : public UndoCommittedDeletesTest {
 protected:
  AndroidUndoTest() {
    platform::MethodChannelRegistry::instance().setHandler(
        platform::channels::media_store::kName, [this](const platform::MethodCall& call, platform::MethodReply reply) {
          QList<qint64> ids;
          for (const QVariant& id : call.arguments.toMap().value(QStringLiteral("ids")).toList())
            ids.append(id.toLongLong());
          asked_.append(ids);
          reply.success(untrash_);
        });
  }
  ~AndroidUndoTest() override {
    platform::MethodChannelRegistry::instance().setHandler(platform::channels::media_store::kName, {});
  }

  QList<QList<qint64>> asked_;
  bool untrash_ = true;
};

TEST_F(AndroidUndoTest, UntrashedEntriesAreRestoredBeforeTheOthersAndTheirRecordsGo) {
  AndroidTrashRecord record;
  record.mediaStoreId = 41;
  record.fileName = QStringLiteral("a.jpg");
  awaitTask(records_.add({record}));
  mediaStoreIds_ = {{"a1", 41}, {"a2", 42}, {"a3", 41}, {"a4", std::nullopt}};
  gone_ = QStringLiteral("a2");
  QList<CommittedDelete> entries{entry("t1", DeleteKind::tovrinTrash), entry("a1", DeleteKind::androidLibrary),
                                 entry("a2", DeleteKind::androidLibrary), entry("a3", DeleteKind::androidLibrary),
                                 entry("a4", DeleteKind::androidLibrary)};
  undo(entries);
  EXPECT_EQ(asked_, (QList<QList<qint64>>{{41, 42}}));
  EXPECT_EQ(restored_, (QStringList{"a3", "a2", "t1"})) << "a later entry of the same id replaces the earlier";
  EXPECT_FALSE(entries[1].restored);
  EXPECT_TRUE(entries[2].restored);
  EXPECT_TRUE(entries[2].finalized) << "its copy could not be restored";
  EXPECT_TRUE(entries[3].restored);
  EXPECT_FALSE(entries[4].restored) << "no media-store id";
  EXPECT_TRUE(records_.load().isEmpty());
}

TEST_F(AndroidUndoTest, AHostThatDeclinesChangesNothing) {
  untrash_ = false;
  AndroidTrashRecord record;
  record.mediaStoreId = 41;
  awaitTask(records_.add({record}));
  mediaStoreIds_ = {{"a1", 41}};
  QList<CommittedDelete> entries{entry("a1", DeleteKind::androidLibrary), entry("t1", DeleteKind::tovrinTrash)};
  undo(entries);
  EXPECT_FALSE(entries[0].restored);
  EXPECT_EQ(restored_, QStringList{"t1"});
  EXPECT_EQ(records_.load().size(), 1);
}

}  // namespace
}  // namespace tovrin::app
