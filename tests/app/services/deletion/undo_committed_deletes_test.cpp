// The undo of a commit with restore steps the test records: only application-trash and
// system-Trash entries come back, each once, a failing entry does not stop the next, and
// Android-library entries go through a media-store host the test plays.
#include "services/deletion/undo_committed_deletes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <stdexcept>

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
  // The photo id is just the length of the entry id, so "t1" and "s2" both get 2. Tests have to
  // tell entries apart by entryId.
  committed.photo.id = QString::fromLatin1(id).size();
  return committed;
}

class UndoCommittedDeletesTest : public ::testing::Test {
 protected:
  UndoSteps steps() {
    UndoSteps undo;
    // An id without a mapping gives an empty optional, the same as one mapped to nothing.
    undo.mediaStoreId = [this](const CommittedDelete& e) { return mediaStoreIds_.value(e.entryId); };
    undo.restore = [this](QString id) -> QCoro::Task<> {
      // Recorded before the possible throw, so restored_ lists the attempts and not only the
      // successes.
      restored_.append(id);
      if (id == gone_) throw TrashEntryGone();
      co_return;
    };
    undo.restoreAll = [this](QStringList ids) -> QCoro::Task<std::vector<std::exception_ptr>> {
      batches_.append(ids.size());
      // Thrown before the loop, so a batch that fails as a whole shows in batches_ but adds
      // nothing to restored_.
      if (ids.contains(batchFailure_)) throw std::runtime_error("the trash is in use by another process");
      std::vector<std::exception_ptr> failures;
      for (const QString& id : ids) {
        restored_.append(id);
        // One slot per id, in the order of the ids, with null for success; the undo relies on the
        // position to match a failure with its entry.
        failures.push_back(id == gone_ ? std::make_exception_ptr(TrashEntryGone()) : nullptr);
      }
      co_return failures;
    };
    undo.beforeRestore = [this]() -> QCoro::Task<> {
      // The count is raised before it is compared, so it starts at 1 and a failedPreparation_ of 0
      // never matches.
      if (++prepared_ == failedPreparation_) throw std::runtime_error("not ready");
      co_return;
    };
    return undo;
  }
  // The entries are changed in place and the counters live in the fixture, so a second call
  // continues from the state the first one left.
  void undo(QList<CommittedDelete>& entries) { awaitTask(undoCommittedDeletes(entries, steps(), records_)); }

  QStringList restored_;
  QList<qsizetype> batches_;  // the size of each restoreAll
  int prepared_ = 0;
  int failedPreparation_ = 0;  // the beforeRestore that fails, counted from 1; 0: none
  QString gone_;
  QString batchFailure_;  // a restoreAll with this id fails as a whole
  QHash<QString, std::optional<qint64>> mediaStoreIds_;
  // Declared before records_, whose file path is built from this folder.
  QTemporaryDir folder_;
  AndroidLibraryTrashStore records_{folder_.filePath(QStringLiteral("android_library_trash.json"))};
};

TEST_F(UndoCommittedDeletesTest, OnlyTrashEntriesComeBackAndOnlyOnce) {
  QList<CommittedDelete> entries{entry("", DeleteKind::permanent, true), entry("lib", DeleteKind::appleLibrary),
                                 entry("t1", DeleteKind::tovrinTrash)};
  undo(entries);
  EXPECT_EQ(restored_, QStringList{"t1"});
  // Preparation runs only for an entry that is really to be restored, not once per entry in the
  // list.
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

// Trash entries go back in batches of kTrashBatchSize, in list order; an entry whose batch
// answers a failure for it, or whose beforeRestore failed, or whose whole batch failed, stays
// unrestored, and the others (also of later batches) go on.
TEST_F(UndoCommittedDeletesTest, TrashEntriesGoBackInBatchesAndAFailureStaysWithItsEntries) {
  QList<CommittedDelete> entries;
  QStringList ids;
  const auto batch = static_cast<int>(kTrashBatchSize);
  for (int i = 0; i < 3 * batch + 1; ++i) {
    ids.append(QStringLiteral("t%1").arg(i));
    entries.append(entry(qPrintable(ids.last()), i % 2 ? DeleteKind::systemTrash : DeleteKind::tovrinTrash));
  }
  entries.insert(5, entry("lib", DeleteKind::appleLibrary));  // never a batch's member
  gone_ = ids[3];
  // Preparations are counted from 1, and the library entry inserted at position 5 uses none, so
  // the seventh belongs to ids[6]. This needs a batch size above 6 to fall into the first batch.
  failedPreparation_ = 7;          // of ids[6]
  batchFailure_ = ids[batch + 1];  // the second batch fails as a whole
  undo(entries);

  // The entry whose preparation failed still uses up its place: the first batch goes out one short
  // and is not filled from the second. The last batch holds the one entry left over from 3 * batch
  // + 1.
  EXPECT_EQ(batches_, (QList<qsizetype>{batch - 1, batch, batch, 1})) << "one left out by its failed preparation";
  QStringList back;
  for (const CommittedDelete& e : entries) {
    if (e.restored) back.append(e.entryId);
  }
  QStringList expected;
  for (int i = 0; i < ids.size(); ++i) {
    // Left out are the gone entry, the unprepared one and the whole second batch, from batch up to
    // 2 * batch - 1.
    if (i != 3 && i != 6 && (i < batch || i >= 2 * batch)) expected.append(ids[i]);
  }
  EXPECT_EQ(back, expected);

  batchFailure_.clear();
  gone_.clear();
  failedPreparation_ = 0;
  undo(entries);
  // Still out are ids[3], ids[6] and the failed batch, batch + 2 entries in all, and they are
  // divided anew into one full batch and one of two. The first four sizes belong to the first
  // undo.
  EXPECT_EQ(batches_.mid(4), (QList<qsizetype>{batch, 2})) << "a second undo takes only what is still out";
  for (const CommittedDelete& e : entries)
    EXPECT_EQ(e.restored, e.kind != DeleteKind::appleLibrary) << e.entryId.toStdString();
}

// A media-store host that answers "requestUntrash" with the test's answer and records the ids.
class AndroidUndoTest : public UndoCommittedDeletesTest {
 protected:
  AndroidUndoTest() {
    // The registry is shared by the whole process and the handler captures this fixture, so the
    // destructor has to take it out again.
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
  // a1 and a3 share media-store id 41, and a4 has none.
  mediaStoreIds_ = {{"a1", 41}, {"a2", 42}, {"a3", 41}, {"a4", std::nullopt}};
  gone_ = QStringLiteral("a2");
  QList<CommittedDelete> entries{entry("t1", DeleteKind::tovrinTrash), entry("a1", DeleteKind::androidLibrary),
                                 entry("a2", DeleteKind::androidLibrary), entry("a3", DeleteKind::androidLibrary),
                                 entry("a4", DeleteKind::androidLibrary)};
  undo(entries);
  // The host is asked once for the whole list, with the doubled id 41 sent a single time.
  EXPECT_EQ(asked_, (QList<QList<qint64>>{{41, 42}}));
  // a3 takes the place of a1 in front of a2, and t1 comes last although it leads the list.
  EXPECT_EQ(restored_, (QStringList{"a3", "a2", "t1"})) << "a later entry of the same id replaces the earlier";
  EXPECT_FALSE(entries[1].restored);
  EXPECT_TRUE(entries[2].restored);
  // The host brought the photo itself back, so the entry counts as restored; marking it finalized
  // as well keeps a later undo from trying the lost copy again.
  EXPECT_TRUE(entries[2].finalized) << "its copy could not be restored";
  EXPECT_TRUE(entries[3].restored);
  EXPECT_FALSE(entries[4].restored) << "no media-store id";
  EXPECT_TRUE(records_.load().isEmpty());
}

// A refusal by the host concerns the Android entries alone. Their entry and its stored record stay
// as they were, so the undo can be tried again, and the application-trash entry is still restored.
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
