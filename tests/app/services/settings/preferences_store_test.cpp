// The preferences store: values keep their types through the file, a write replaces the
// file whole, and a damaged file is moved aside and kept.
#include "services/settings/preferences_store.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <stdexcept>

#include "services/settings/json_settings_format.h"
#include "services/settings/preferences.h"
#include "support/await_task.h"
#include "support/preferences_home.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

class PreferencesStoreTest : public testing::PreferencesTest {};

TEST_F(PreferencesStoreTest, ValuesKeepTheirTypesInAFreshStore) {
  const struct {
    const char* key;
    QVariant value;
  } cases[] = {
      {"flag", true},
      {"count", qlonglong(9007199254740993)},  // 2^53 + 1: no double holds it
      {"negative", qlonglong(-1)},
      {"whole_double", 1.0},
      {"fraction", 0.1},
      {"text", QStringLiteral("Fotos \u00e9t\u00e9 \U0001F4F7")},
      {"digits_text", QStringLiteral("42")},
      {"paths", QStringList{"/a", "/b c"}},
      {"no_paths", QStringList{}},
  };
  {
    // The writing store is closed at the end of this block, before the file is read again.
    PreferencesStore store;
    for (const auto& c : cases) store.setValue(c.key, c.value);
    store.sync();
  }
  forceReadFromDisk();
  PreferencesStore fresh;
  for (const auto& c : cases) {
    const QVariant read = fresh.value(c.key);
    // The type is checked separately because QVariant can call an integer and a double of the same
    // value equal, which would hide a 1.0 that came back as 1.
    EXPECT_EQ(read.typeId(), c.value.typeId()) << c.key << ": " << read.typeName();
    EXPECT_EQ(read, c.value) << c.key;
  }
  EXPECT_FALSE(fresh.value("missing").isValid());
  // The fraction in the text is what tells a whole double from an integer on the next read.
  EXPECT_TRUE(fileBytes(preferencesPath()).contains("\"whole_double\": 1.0"));
}

TEST_F(PreferencesStoreTest, EverySyncReplacesTheFileWhole) {
  PreferencesStore store;
  store.setValue("a", 1);
  store.sync();
  // While the old file still exists, a new one beside it must have another inode number, so a
  // changed number proves a replacement.
  const ino_t first = preferencesFileInode();
  ASSERT_NE(first, ino_t(0));
  store.setValue("b", 2);
  store.sync();
  // A new file renamed over the old one, never the old one rewritten in place.
  EXPECT_NE(preferencesFileInode(), first);
}

TEST_F(PreferencesStoreTest, StoresOpenAtOnceMergeTheirKeys) {
  // Both stores are open before either writes, so neither has seen the other's keys. Each sync
  // must add its own changes to what the file holds by then; writing its whole view would lose
  // "first". For "both", the store that sets and syncs last wins, giving 2.
  PreferencesStore first;
  PreferencesStore second;
  first.setValue("first", true);
  second.setValue("second", true);
  first.setValue("both", 1);
  second.setValue("both", 2);
  first.sync();
  second.sync();
  forceReadFromDisk();
  PreferencesStore fresh;
  EXPECT_TRUE(fresh.value("first").toBool());
  EXPECT_TRUE(fresh.value("second").toBool());
  EXPECT_EQ(fresh.value("both"), QVariant(qlonglong(2)));
}

TEST_F(PreferencesStoreTest, ValueWithoutFileFormFailsTheSync) {
  PreferencesStore store;
  // setValue takes a type that has no form in the file; the error appears only at the sync.
  store.setValue("when", QDateTime::currentDateTimeUtc());
  EXPECT_THROW(store.sync(), PreferencesError);
}

TEST_F(PreferencesStoreTest, DamagedFilesAreMovedAsideAndNeverOverwritten) {
  writePreferencesFile("{\"first\": ");
  {
    PreferencesStore store;
    ASSERT_TRUE(store.movedAsidePath().has_value());
    EXPECT_EQ(*store.movedAsidePath(), preferencesPath() + ".damaged");
    EXPECT_FALSE(store.contains("first"));
  }
  writePreferencesFile("[\"second\"]");
  {
    PreferencesStore store;
    ASSERT_TRUE(store.movedAsidePath().has_value());
    // The name .damaged is already taken by the first file, so the second gets a number and both
    // stay readable.
    EXPECT_EQ(*store.movedAsidePath(), preferencesPath() + ".damaged-2");
  }
  EXPECT_EQ(fileBytes(preferencesPath() + ".damaged"), "{\"first\": ");
  EXPECT_EQ(fileBytes(preferencesPath() + ".damaged-2"), "[\"second\"]");
  // With both damaged files moved away, a new store has nothing to set aside; a missing file is
  // not a damaged one.
  PreferencesStore sound;
  EXPECT_FALSE(sound.movedAsidePath().has_value());
}

// A file nested or grown beyond what the store reads is damaged: kept aside whole, and the
// store starts empty (and writes a small file again).
TEST_F(PreferencesStoreTest, FilesBeyondTheBoundsAreMovedAsideAndTheStoreStartsEmpty) {
  // The object is the first level and the arrays are the others: nested(3) gives {"x": [[]]}. This
  // lets the cases sit exactly on the depth limit and one past it.
  const auto nested = [](int depth) {
    return "{\"x\": " + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']') + "}";
  };
  // Head and tail take 26 bytes and the filler the rest, so a length of 100 holds 74 letters and
  // the file has exactly the size asked for.
  const auto listOfLength = [](qsizetype bytes) {
    const QByteArray head = "{\"recent_libraries\": [\"";
    const QByteArray tail = "\"]}";
    return head + QByteArray(bytes - head.size() - tail.size(), 'a') + tail;
  };
  const struct {
    const char* name;
    QByteArray file;
    bool movedAside;
  } cases[] = {
      {"20,000 levels", nested(20'000), true},
      {"12,000 levels", nested(12'000), true},
      {"one level too deep", nested(kMaxJsonSettingsDepth + 1), true},
      {"as deep as read", nested(kMaxJsonSettingsDepth), false},
      {"one byte too long", listOfLength(kMaxJsonSettingsBytes + 1), true},
      {"as long as read", listOfLength(kMaxJsonSettingsBytes), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Frees the plain .damaged name, so that each case finds its own file under it.
    QFile::remove(preferencesPath() + ".damaged");
    writePreferencesFile(c.file);
    PreferencesStore store;
    EXPECT_EQ(store.movedAsidePath().has_value(), c.movedAside);
    EXPECT_EQ(store.contains("x") || store.contains("recent_libraries"), !c.movedAside);
    // A file that was accepted has no copy aside to compare, and is not written again.
    if (!c.movedAside) continue;
    EXPECT_EQ(fileBytes(preferencesPath() + ".damaged"), c.file);
    store.setValue("first_scan_done", true);
    store.sync();
    // So small a file can hold nothing of the oversized one.
    EXPECT_LT(fileBytes(preferencesPath()).size(), 100);
  }
}

TEST_F(PreferencesStoreTest, AFileLongerThanIsReadIsNeverWritten) {
  PreferencesStore store;
  // The text alone fills the limit, so its key and punctuation take the file over it. The sync
  // must throw, since a file of that length would be set aside at the next opening.
  store.setValue("folder_bookmarks", QString(kMaxJsonSettingsBytes, QLatin1Char('b')));
  EXPECT_THROW(store.sync(), PreferencesError);
}

TEST_F(PreferencesStoreTest, BatchesRunOffTheUiThreadAndPassErrorsOn) {
  const QThread* ui = QThread::currentThread();
  // The thread is compared inside the work, because only there is the thread that runs it the
  // current one. The result travels back through the task.
  auto written = Preferences::batch([ui](PreferencesStore& store) {
    store.setValue("key", QStringLiteral("value"));
    return QThread::currentThread() != ui;
  });
  EXPECT_TRUE(awaitTask(std::move(written)));
  // A second batch sees the value, so the first one stored it and did not just hold it in its own
  // store.
  EXPECT_EQ(awaitTask(Preferences::batch([](PreferencesStore& store) { return store.value("key"); })),
            QVariant(QStringLiteral("value")));
  // An exception thrown by the work reaches whoever awaits the task, with its type kept.
  EXPECT_THROW(awaitTask(Preferences::batch([](PreferencesStore&) { throw std::runtime_error("work failed"); })),
               std::runtime_error);
}

}  // namespace
}  // namespace tovrin::app
