/*
 * Exercises the photo index through real SQLite files, each in a temporary folder of its own.
 * Photos go in through upserts, either directly on the connection or inside a transaction that
 * takes effect only on commit, and are read back as rows or by plain SQL where a row does not show
 * the stored form. Later tests build files with SQLite directly, such as earlier layouts, other
 * programs' databases and damaged files, and check whether opening brings them up to date or moves
 * them aside. Several tests use a second connection or threads to check locking.
 */
#include "core/store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <vector>

#include "core/index_file_check.h"
#include "core/photo_features_reader.h"
#include "core/sqlite_statement.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using testing::TempDir;

// The store is moved out of the result, so the caller owns the connection, and it closes when the
// caller's variable goes out of scope.
Store open_store(const std::filesystem::path& path) {
  auto store = Store::open(path);
  EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error().message);
  return std::move(store).value();
}

// Fills every field with a value that is easy to lose on the way: a size beyond 32 bits, a time
// before 1970, a southern latitude, one flag true and the other false. Tests that need an absent
// value reset that field afterwards.
PhotoUpsert full_photo(const std::string& path) {
  PhotoUpsert p;
  p.path = path;
  p.file_size = 1234567890123;
  p.modified_unix = -5;
  p.content_hash = "content";
  p.pixel_hash = std::string(64, 'a');
  p.embedding = std::vector<float>{1.0f, -2.5f};
  p.timestamp_unix = 1700000000;
  p.gps_lat = -33.5;
  p.gps_lon = 151.25;
  p.blur_variance = 123.5;
  p.is_unusable = true;
  p.is_screenshot = false;
  p.keeper_score = 0.75;
  p.visual_features = std::vector<uint8_t>{0xE1, 0, 1, 2};
  // A device number past the signed range is stored by its bit pattern.
  p.version = FileVersion{1700000000123456789, -7, 0xFFFF'FFFF'0000'0001ull, 42};
  return p;
}

// Reads the first column of the first row only. SQLite gives 0 for NULL here, so a test for
// absence has to ask with IS NULL in the SQL itself.
int64_t query_int(Store& store, const char* sql) {
  auto stmt = Statement::prepare(store.connection(), sql);
  EXPECT_TRUE(stmt.ok());
  EXPECT_EQ(stmt->step(), SQLITE_ROW);
  return sqlite3_column_int64(stmt->get(), 0);
}

TEST(Store, RoundTripsEveryColumn) {
  TempDir dir;
  Store store = open_store(dir / "index.db");
  // The path holds two-byte UTF-8 characters, so the comparison below also covers text outside
  // ASCII.
  PhotoUpsert written = full_photo("/photos/\xC3\xA9t\xC3\xA9.jpg");
  auto id = Store::upsert_photo_on(store.connection(), written);
  ASSERT_TRUE(id.ok());

  auto rows = store.all_photos();
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 1u);
  const PhotoRow& row = rows->front();
  EXPECT_EQ(row.id, *id);
  EXPECT_EQ(row.path, written.path);
  EXPECT_EQ(row.file_size, written.file_size);
  EXPECT_EQ(row.modified_unix, written.modified_unix);
  EXPECT_EQ(row.content_hash, written.content_hash);
  EXPECT_EQ(row.pixel_hash, written.pixel_hash);
  EXPECT_EQ(row.timestamp_unix, written.timestamp_unix);
  EXPECT_EQ(row.gps_lat, written.gps_lat);
  EXPECT_EQ(row.gps_lon, written.gps_lon);
  EXPECT_EQ(row.blur_variance, written.blur_variance);
  EXPECT_EQ(row.is_unusable, written.is_unusable);
  EXPECT_EQ(row.is_screenshot, written.is_screenshot);
  EXPECT_EQ(row.keeper_score, written.keeper_score);
  // An upsert carries neither a group nor a decision, so a new row starts without both.
  EXPECT_EQ(row.group_id, std::nullopt);
  EXPECT_EQ(row.user_decision, std::nullopt);
  EXPECT_EQ(row.visual_features, written.visual_features);
  EXPECT_EQ(row.version, written.version);
  // The embedding is written as 4 little-endian bytes per float and never read back.
  EXPECT_EQ(query_int(store, "SELECT length(embedding) FROM photos"), 8);
  // 1.0f has the bits 3F800000 and -2.5f has C0200000; with the lowest byte first they read
  // 0000803F and 000020C0.
  EXPECT_EQ(query_int(store, "SELECT hex(embedding) = '0000803F000020C0' FROM photos"), 1);
}

TEST(Store, AbsentValuesAreNull) {
  TempDir dir;
  Store store = open_store(dir / "index.db");
  PhotoUpsert bare;
  bare.path = "/a.jpg";
  ASSERT_TRUE(Store::upsert_photo_on(store.connection(), bare).ok());
  auto rows = store.all_photos();
  ASSERT_TRUE(rows.ok());
  // A default row has its optional fields absent, so after setting the id and path one comparison
  // covers all the other fields of the row.
  PhotoRow expected;
  expected.id = rows->front().id;
  expected.path = "/a.jpg";
  EXPECT_EQ(rows->front(), expected);
  // The embedding is not part of a row that is read, so its absence has to be asked for in SQL.
  EXPECT_EQ(query_int(store, "SELECT embedding IS NULL FROM photos"), 1);
}

TEST(Store, EmptyListsAreStoredAsEmptyNotAbsent) {
  TempDir dir;
  Store store = open_store(dir / "index.db");
  PhotoUpsert photo;
  photo.path = "/empty.jpg";
  // An empty vector may have a null data pointer, and SQLite binds a blob with a null pointer as
  // NULL. The write therefore has to tell an empty list from an absent one by more than the
  // pointer.
  photo.embedding = std::vector<float>{};
  photo.visual_features = std::vector<uint8_t>{};
  ASSERT_TRUE(Store::upsert_photo_on(store.connection(), photo).ok());
  EXPECT_EQ(query_int(store, "SELECT embedding IS NOT NULL AND length(embedding) = 0 FROM photos"), 1);
  auto rows = store.all_photos();
  ASSERT_TRUE(rows.ok());
  EXPECT_EQ(rows->front().visual_features, std::vector<uint8_t>{});
}

TEST(Store, UpsertKeepsIdAndDecisionAndClearsGroup) {
  TempDir dir;
  Store store = open_store(dir / "index.db");
  auto first = Store::upsert_photo_on(store.connection(), full_photo("/p/1.jpg"));
  auto other = Store::upsert_photo_on(store.connection(), full_photo("/p/2.jpg"));
  ASSERT_TRUE(first.ok() && other.ok());
  // The decision is made by the user and not by a scan, so it has to outlive the second upsert;
  // the group set below must not.
  ASSERT_TRUE(store.set_decision(*first, "delete").ok());
  {
    auto txn = store.begin();
    ASSERT_TRUE(txn.ok());
    auto group = txn->create_group("similar");
    ASSERT_TRUE(group.ok());
    ASSERT_TRUE(txn->set_group(*first, *group).ok());
    ASSERT_TRUE(txn->commit().ok());
  }

  // Only the path and two numbers are set. All the other fields are absent, and the upsert must
  // write that absence over the old values instead of keeping them.
  PhotoUpsert changed;
  changed.path = "/p/1.jpg";
  changed.file_size = 1;
  changed.modified_unix = 2;
  auto again = Store::upsert_photo_on(store.connection(), changed);
  ASSERT_TRUE(again.ok());
  // The row is updated in place. A delete followed by an insert would give a new id and lose the
  // decision.
  EXPECT_EQ(*again, *first);

  auto rows = store.all_photos();
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 2u);
  const PhotoRow& row = rows->front();
  EXPECT_EQ(row.id, *first);
  EXPECT_EQ(row.user_decision, "delete");
  EXPECT_EQ(row.group_id, std::nullopt);
  EXPECT_EQ(row.file_size, 1);
  EXPECT_EQ(row.pixel_hash, std::nullopt);  // replaced by the absent new value
  // Rows come back in order of id, which the tests rely on when they use front() or at().
  EXPECT_LT(rows->at(0).id, rows->at(1).id);
}

// Every row of both tables, every column quoted, for comparing two indexes.
std::string dump(Store& store) {
  std::string text;
  // quote() tells NULL from an empty text or blob and writes a blob as hex, so values of different
  // types do not look alike. The left join keeps a photo that has no features row, with NULL in
  // that column.
  for (const char* sql : {"SELECT quote(id), quote(path), quote(file_size), quote(modified_unix), quote(content_hash), "
                          "quote(pixel_hash), quote(embedding), quote(timestamp_unix), quote(gps_lat), quote(gps_lon), "
                          "quote(blur_variance), quote(is_unusable), quote(is_screenshot), quote(keeper_score), "
                          "quote(group_id), quote(user_decision), quote(visual_features) FROM photos "
                          "LEFT JOIN photo_features USING (id) ORDER BY id",
                          "SELECT quote(id), quote(kind) FROM groups ORDER BY id"}) {
    auto stmt = Statement::prepare(store.connection(), sql);
    EXPECT_TRUE(stmt.ok());
    while (stmt->step() == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(stmt->get()); ++i) {
        // quote() turns NULL into the text NULL, so the pointer is not null even for an absent
        // value.
        text += reinterpret_cast<const char*>(sqlite3_column_text(stmt->get(), i));
        text += ' ';
      }
      text += '\n';
    }
  }
  return text;
}

// A scan writes each photo with the group it ends in in one statement; the
// index must end exactly as after the upsert and the group assignment it
// stands for, and a row that already holds every value is not written.
TEST(Store, WritingAScannedPhotoEndsAsUpsertAndGroupAssignment) {
  // One starting state and one scanned photo. The group numbers are the ids of the two groups that
  // every store gets first: 1 for similar, 2 for exact_duplicate.
  struct Case {
    const char* name;
    std::optional<PhotoUpsert> stored;  // the row before, with its group and a decision
    std::optional<int64_t> stored_group;
    PhotoUpsert scanned;
    std::optional<int64_t> group;
    // True when the stored row already equals the scanned photo and its group, so that no row may
    // be written at all.
    bool untouched;
  };
  // The scanned photo carries no content hash and no embedding. A stored row that has either one
  // therefore differs from it, and the two cases named cleared check that the old value goes.
  PhotoUpsert scanned = full_photo("/p/a.jpg");
  scanned.content_hash.reset();
  scanned.embedding.reset();
  // Applies the change to a copy, so the cases do not affect each other.
  auto changed = [&](auto change) {
    PhotoUpsert photo = scanned;
    change(photo);
    return photo;
  };
  // The stored cases that differ do so in one value or in a pair of values of the same table. The
  // small differences, such as one letter case, one bit of the blob or the next representable
  // double after 123.5, would slip past a loose comparison.
  const Case cases[] = {
      {"new row", std::nullopt, std::nullopt, scanned, 1, false},
      {"new row without group", std::nullopt, std::nullopt, scanned, std::nullopt, false},
      {"same values and group", scanned, 2, scanned, 2, true},
      {"same values, no group", scanned, std::nullopt, scanned, std::nullopt, true},
      {"other group", scanned, 1, scanned, 2, false},
      {"group left", scanned, 1, scanned, std::nullopt, false},
      {"group gained", scanned, std::nullopt, scanned, 1, false},
      {"content hash cleared", changed([](PhotoUpsert& p) { p.content_hash = "old"; }), 1, scanned, 1, false},
      {"old embedding cleared", changed([](PhotoUpsert& p) { p.embedding = std::vector<float>{1.0f}; }), 1, scanned, 1,
       false},
      {"upper-case pixel hash", changed([](PhotoUpsert& p) { p.pixel_hash = std::string(64, 'A'); }), std::nullopt,
       scanned, std::nullopt, false},
      {"sharpness one step off", changed([](PhotoUpsert& p) { p.blur_variance = std::nextafter(123.5, 200.0); }),
       std::nullopt, scanned, std::nullopt, false},
      {"features differ", changed([](PhotoUpsert& p) { p.visual_features->back() ^= 1; }), std::nullopt, scanned,
       std::nullopt, false},
      {"capture time gone", changed([](PhotoUpsert& p) { p.timestamp_unix.reset(); }), std::nullopt, scanned,
       std::nullopt, false},
      {"capture time gone and other group", changed([](PhotoUpsert& p) { p.timestamp_unix.reset(); }), 1, scanned, 2,
       false},
      {"features gone", scanned, std::nullopt, changed([](PhotoUpsert& p) { p.visual_features.reset(); }), std::nullopt,
       false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // This store is the reference: it takes the two separate steps whose result the single
    // statement has to match.
    Store two_writes = open_store(dir / "two.db");
    Store one_write = open_store(dir / "one.db");
    Store blob_kept = open_store(dir / "kept.db");  // written without the blob the row holds
    // All three stores get the same contents in the same order, so their ids agree and the dumps
    // can be compared as text.
    for (Store* store : {&two_writes, &one_write, &blob_kept}) {
      auto txn = store->begin();
      ASSERT_TRUE(txn->create_group("similar").ok() && txn->create_group("exact_duplicate").ok());
      // This photo takes id 1, so the photo of the case has id 2. It also shows whether a write
      // touches a row it should leave alone.
      ASSERT_TRUE(txn->upsert_photo(full_photo("/p/other.jpg")).ok());
      if (c.stored) {
        auto id = txn->upsert_photo(*c.stored);
        ASSERT_TRUE(id.ok() && txn->set_group(*id, c.stored_group).ok());
      }
      ASSERT_TRUE(txn->commit().ok());
      if (c.stored) {
        // Id 2 is the photo of the case. Its decision has to survive each way of writing.
        ASSERT_TRUE(store->set_decision(2, "keep").ok());
      }
    }
    {
      auto txn = two_writes.begin();
      auto id = txn->upsert_photo(c.scanned);
      ASSERT_TRUE(id.ok());
      // The upsert has already cleared the group, so a photo without one needs no second step.
      if (c.group) {
        ASSERT_TRUE(txn->set_group(*id, c.group).ok());
      }
      ASSERT_TRUE(txn->commit().ok());
    }
    // SQLite counts the changed rows over the whole life of the connection, so only the difference
    // from here on belongs to the writes under test.
    const int64_t changes_before = sqlite3_total_changes64(one_write.connection());
    {
      auto txn = one_write.begin();
      ASSERT_TRUE(txn->write_scanned_photo(c.scanned, c.group).ok());
      // The second call finds the row as the first one left it and must add nothing to the count.
      // It also shows that no bound value of the first call stays behind in the statement.
      ASSERT_TRUE(txn->write_scanned_photo(c.scanned, c.group).ok()) << "the statement is used again";
      ASSERT_TRUE(txn->commit().ok());
    }
    EXPECT_EQ(dump(one_write), dump(two_writes)) << c.name;
    // The total covers both calls. A new photo gives 2, one row in photos and one in
    // photo_features; a stored photo that differs gives 1, and an equal one gives 0.
    const int64_t rows_written = sqlite3_total_changes64(one_write.connection()) - changes_before;
    // A new photo's blob is a row of its own.
    EXPECT_EQ(rows_written, c.untouched ? 0 : c.stored ? 1 : 2) << c.name;

    // Keeping the stored blob can match the reference only where the stored and the scanned
    // features are equal, so new photos and changed features are left out here.
    if (!c.stored || c.stored->visual_features != c.scanned.visual_features) continue;
    // Here an absent blob means that the stored one stays, while write_scanned_photo takes absence
    // as a value and clears it, as the case with the features gone shows.
    PhotoUpsert without_blob = c.scanned;
    without_blob.visual_features.reset();
    const int64_t kept_before = sqlite3_total_changes64(blob_kept.connection());
    {
      auto txn = blob_kept.begin();
      ASSERT_TRUE(txn->write_stored_photo(without_blob, c.group).ok());
      ASSERT_TRUE(txn->write_stored_photo(without_blob, c.group).ok()) << "the statement is used again";
      ASSERT_TRUE(txn->commit().ok());
    }
    EXPECT_EQ(dump(blob_kept), dump(two_writes)) << c.name << ", blob kept";
    // The blob's own row is not written, so a difference in the photo costs one row and equality
    // none.
    EXPECT_EQ(sqlite3_total_changes64(blob_kept.connection()) - kept_before, c.untouched ? 0 : 1) << c.name;
  }
}

TEST(Store, DataVersionChangesWithAnotherConnectionsCommitOnly) {
  TempDir dir;
  Store store = open_store(dir / "index.db");
  Store other = open_store(dir / "index.db");
  // The transaction is dropped uncommitted when the lambda returns, so the other connection is not
  // held up by it later. A failed read gives -1 and has already been reported.
  auto read_version = [&] {
    auto txn = store.begin();
    auto version = txn->data_version();
    EXPECT_TRUE(version.ok());
    return version.ok() ? *version : -1;
  };
  const int64_t first = read_version();
  {
    // The version is read while the write is still open, then again after its commit; neither may
    // move it, or a connection would take its own changes for those of another.
    auto txn = store.begin();
    ASSERT_TRUE(txn->upsert_photo(full_photo("/p/own.jpg")).ok());
    auto during = txn->data_version();
    ASSERT_TRUE(during.ok());
    EXPECT_EQ(*during, first) << "own writes";
    ASSERT_TRUE(txn->commit().ok());
  }
  EXPECT_EQ(read_version(), first) << "own commit";
  // Id 1 is the photo that the first connection has just committed.
  ASSERT_TRUE(other.set_decision(1, "keep").ok());
  const int64_t after_other = read_version();
  EXPECT_NE(after_other, first) << "another connection's commit";
  // Reading the version does not change it, so with no commit in between the value stays.
  EXPECT_EQ(read_version(), after_other);
}

TEST(Store, DecisionsAndCounts) {
  TempDir dir;
  Store store = open_store(dir / "index.db");
  // On an index without photos both calls succeed and give zero.
  EXPECT_EQ(*store.count_kept(), 0);
  EXPECT_EQ(*store.clear_kept_decisions(), 0);
  int64_t a = *Store::upsert_photo_on(store.connection(), full_photo("/a"));
  int64_t b = *Store::upsert_photo_on(store.connection(), full_photo("/b"));
  int64_t c = *Store::upsert_photo_on(store.connection(), full_photo("/c"));
  ASSERT_TRUE(store.set_decision(a, "keep").ok());
  ASSERT_TRUE(store.set_decision(b, "keep").ok());
  ASSERT_TRUE(store.set_decision(c, "delete").ok());
  EXPECT_TRUE(store.set_decision(9999, "keep").ok());  // unknown id: no error, no change
  EXPECT_EQ(*store.count_kept(), 2);

  // The result tells whether a decision was cleared: false for the kept photo and for the unknown
  // path, true only for the one marked for deletion.
  EXPECT_FALSE(*store.clear_delete_decision_for_path("/a"));  // 'keep' stays
  EXPECT_FALSE(*store.clear_delete_decision_for_path("/missing"));
  EXPECT_TRUE(*store.clear_delete_decision_for_path("/c"));
  // The result is the number of decisions cleared, here those of the first two photos.
  EXPECT_EQ(*store.clear_kept_decisions(), 2);
  EXPECT_EQ(*store.count_kept(), 0);

  ASSERT_TRUE(store.set_decision(a, "whatever").ok());  // stored unchanged, unchecked
  // An absent decision is stored as NULL and reads back as absent, not as an empty text.
  ASSERT_TRUE(store.set_decision(b, std::nullopt).ok());
  auto rows = store.all_photos();
  EXPECT_EQ(rows->at(0).user_decision, "whatever");
  EXPECT_EQ(rows->at(1).user_decision, std::nullopt);
}

TEST(Store, DroppedTransactionRollsBack) {
  TempDir dir;
  Store store = open_store(dir / "index.db");
  // Committed on its own before the transaction starts, so this photo must remain, without the
  // group it is given below.
  int64_t kept = *Store::upsert_photo_on(store.connection(), full_photo("/kept"));
  {
    auto txn = store.begin();
    ASSERT_TRUE(txn.ok());
    ASSERT_TRUE(txn->upsert_photo(full_photo("/new")).ok());
    auto group = txn->create_group("exact_duplicate");
    ASSERT_TRUE(group.ok());
    ASSERT_TRUE(txn->set_group(kept, *group).ok());
    // Two photos here and one after the block: the read inside the transaction includes the new
    // photo, and leaving the block without a commit takes it back.
    EXPECT_EQ(txn->all_photos()->size(), 2u);  // sees its own writes
  }
  auto rows = store.all_photos();
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().group_id, std::nullopt);
  // The new group is rolled back together with the photo, so no group without members remains.
  EXPECT_EQ(query_int(store, "SELECT COUNT(*) FROM groups"), 0);
}

// The kept similar groups: none before the first keep (the table does not
// exist yet), the last one kept after, and nothing of a rolled-back keep.
TEST(Store, KeepsOneGroupingMemoAndOnlyWhenCommitted) {
  TempDir dir;
  Store store = open_store(dir / "index.db");
  // Reads in a transaction of its own, so it sees just what has been committed. The outer optional
  // tells whether a memo has been kept at all.
  const auto kept = [&] {
    auto txn = store.begin();
    EXPECT_TRUE(txn.ok());
    auto memo = txn->grouping_memo();
    EXPECT_TRUE(memo.ok());
    return memo.ok() ? std::move(*memo) : std::nullopt;
  };
  // Without the commit the transaction is dropped on return, which takes the memo back, and on the
  // first keep the new table with it.
  const auto keep = [&](const StoredGroupingMemo& memo, bool commit) {
    auto txn = store.begin();
    ASSERT_TRUE(txn.ok());
    ASSERT_TRUE(txn->keep_grouping_memo(memo).ok());
    if (commit) {
      ASSERT_TRUE(txn->commit().ok());
    }
  };
  EXPECT_FALSE(kept());
  keep({{1, 2, 3}, {4, 5}}, /*commit=*/false);
  EXPECT_FALSE(kept());
  keep({{1, 2, 3}, {4, 5}}, /*commit=*/true);
  // The group list is empty on purpose: it has to replace the earlier 4, 5 and still count as a
  // kept memo.
  keep({{6}, {}}, /*commit=*/true);
  const std::optional<StoredGroupingMemo> last = kept();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->inputs, std::vector<uint8_t>{6});
  EXPECT_TRUE(last->groups.empty());
  keep({{7}, {8}}, /*commit=*/false);
  // The rolled-back memo with 7 has not replaced the committed one with 6.
  EXPECT_EQ(kept()->inputs, std::vector<uint8_t>{6});
  // Three memos were written after the first rollback and two of them committed, yet one row is
  // left: a keep replaces and does not append.
  EXPECT_EQ(query_int(store, "SELECT COUNT(*) FROM grouping_memo"), 1);
  // The index with the table is still this library's index when opened again.
  Store reopened = open_store(dir / "index.db");
  EXPECT_EQ(query_int(reopened, "SELECT COUNT(*) FROM grouping_memo"), 1);
}

// Two API calls may write at once: the second waits for the first one's
// transaction instead of failing with a busy error.
TEST(Store, AWriterWaitsForAnotherWritersTransaction) {
  TempDir dir;
  Store first = open_store(dir / "index.db");
  int64_t id = *Store::upsert_photo_on(first.connection(), full_photo("/a"));
  auto txn = first.begin();
  ASSERT_TRUE(txn.ok());
  ASSERT_TRUE(txn->upsert_photo(full_photo("/b")).ok());  // holds the write lock from here

  // The thread opens a connection of its own, because the wait is between connections. The future
  // stands after the variables the thread refers to, so its destructor waits for the thread before
  // they go.
  auto second_write = std::async(std::launch::async, [&] {
    Store second = open_store(dir / "index.db");
    return second.set_decision(id, "keep");
  });
  // Still running after 200 milliseconds means the writer is waiting; a busy error would have
  // ended it at once.
  EXPECT_EQ(second_write.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  // The commit has to come before get(): it releases the lock the other thread waits for, and in
  // the other order both would stand still until that wait ran out.
  ASSERT_TRUE(txn->commit().ok());
  auto written = second_write.get();
  EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.error().message);
  EXPECT_EQ(*first.count_kept(), 1);
}

TEST(Store, OldDatabaseGainsVisualFeatures) {
  TempDir dir;
  const auto path = dir / "index.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // This layout has neither the features column nor the columns of a file version, and no groups
    // table, no indexes and no marks in its header.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE photos (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE,"
                           " file_size INTEGER NOT NULL, modified_unix INTEGER NOT NULL, content_hash TEXT,"
                           " pixel_hash TEXT, embedding BLOB, timestamp_unix INTEGER, gps_lat REAL,"
                           " gps_lon REAL, blur_variance REAL, is_unusable INTEGER, is_screenshot INTEGER,"
                           " keeper_score REAL, group_id INTEGER, user_decision TEXT);"
                           "INSERT INTO photos (path, file_size, modified_unix, user_decision)"
                           " VALUES ('/old.jpg', 3, 4, 'keep');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // The store of one round is closed before the next round, so the second open reads what the
  // first one left in the file.
  for (int open = 0; open < 2; ++open) {  // the second open finds everything in place
    Store store = open_store(path);
    auto rows = store.all_photos();
    ASSERT_TRUE(rows.ok()) << rows.error().message;
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().user_decision, "keep");
    EXPECT_EQ(rows->front().visual_features, std::nullopt);
    // The features live in a table of two columns, which must exist even though the old row has no
    // features to move.
    EXPECT_EQ(query_int(store, "SELECT COUNT(*) FROM pragma_table_info('photo_features')"), 2);
    EXPECT_EQ(query_int(store, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_photos_%'"),
              2);
  }
}

// The first API calls of a new installation open the new index from several
// worker threads at once; none of them may fail on the others' locks.
TEST(Store, ANewIndexOpenedFromManyThreadsAtOnceOpensForEach) {
  constexpr int kRounds = 20;
  constexpr int kThreads = 8;
  // Whether the threads collide depends on timing, so the race is run 20 times, each time on an
  // index that does not exist yet.
  for (int round = 0; round < kRounds; ++round) {
    TempDir dir;
    // Declared after the folder, so that the futures, which wait for their threads when destroyed,
    // go before it.
    std::vector<std::future<std::string>> opens;
    for (int t = 0; t < kThreads; ++t) {
      // The thread hands back the error text, empty for success, and the test thread does the
      // checking; a failure then shows the message and the round.
      opens.push_back(std::async(std::launch::async, [&dir] {
        auto store = Store::open(dir / "index.db");
        return store.ok() ? std::string() : store.error().message;
      }));
    }
    for (auto& open : opens) EXPECT_EQ(open.get(), "") << "round " << round;
  }
}

TEST(Store, UsesWriteAheadLog) {
  TempDir dir;
  Store store = open_store(dir / "index.db");
  auto stmt = Statement::prepare(store.connection(), "PRAGMA journal_mode");
  ASSERT_EQ(stmt->step(), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt->get(), 0)), "wal");
}

TEST(Store, TypeRulesOfRowReading) {
  struct Case {
    // The text that follows SET in an update of the photos table.
    const char* update;
    const char* error;  // nullptr: the row reads
  };
  // The indexes in the messages start at 0 and follow the columns a read selects, without the
  // embedding: timestamp_unix is 6, not 7. SQLite keeps a value that does not fit the declared
  // type of its column, which is how a text or a fraction gets into an integer column. The path of
  // one byte ff has the type text but is not valid UTF-8, hence an error that names Text.
  const Case cases[] = {
      {"is_screenshot = 5", nullptr},
      {"gps_lat = 7", nullptr},  // an integer where a real is expected
      {"file_size = 'big'", "Invalid column type Text at index: 2, name: file_size"},
      {"timestamp_unix = 1.5", "Invalid column type Real at index: 6, name: timestamp_unix"},
      {"user_decision = x'00'", "Invalid column type Blob at index: 14, name: user_decision"},
      {"path = CAST(x'ff' AS TEXT)", "Invalid column type Text at index: 1, name: path"},
      {"is_unusable = 0.5", "Invalid column type Real at index: 10, name: is_unusable"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Store store = open_store(dir / "index.db");
    ASSERT_TRUE(Store::upsert_photo_on(store.connection(), full_photo("/x")).ok());
    ASSERT_TRUE(exec(store.connection(), (std::string("UPDATE photos SET ") + c.update).c_str()).ok());
    // A read without the blobs fails on the same rows as a full read.
    for (const PhotoColumns columns : {PhotoColumns::All, PhotoColumns::WithoutFeatures}) {
      // One bad value fails the whole read; the row is not skipped.
      auto rows = Store::all_photos_on(store.connection(), columns);
      if (c.error == nullptr) {
        EXPECT_TRUE(rows.ok()) << c.update;
      } else {
        ASSERT_FALSE(rows.ok()) << c.update;
        EXPECT_EQ(rows.error().message, c.error);
      }
    }
  }
  TempDir dir;
  Store store = open_store(dir / "index.db");
  ASSERT_TRUE(Store::upsert_photo_on(store.connection(), full_photo("/x")).ok());
  ASSERT_TRUE(exec(store.connection(), "UPDATE photos SET is_screenshot = 5").ok());
  // Any integer other than 0 reads as true, so 5 does too.
  EXPECT_EQ(store.all_photos()->front().is_screenshot, true);
  // Of the blobs' table, which the reads without blobs do not look at, only
  // a blob can hold a photo's features.
  for (const char* value : {"'text'", "1", "2.5"}) {
    // Here the update itself is refused, while the photos table took its odd values and only the
    // read failed.
    EXPECT_FALSE(
        exec(store.connection(), (std::string("UPDATE photo_features SET visual_features = ") + value).c_str()).ok())
        << value;
  }
  // After the three refused updates the blob is still the one first written.
  EXPECT_EQ(store.all_photos()->front().visual_features, full_photo("/x").visual_features);
}

TEST(PhotoFeaturesReader, ReadsTheBlobOfOneRow) {
  TempDir dir;
  Store store = open_store(dir / "index.db");
  PhotoUpsert without = full_photo("/without");
  // The three photos cover a blob with bytes, no blob and an empty blob, which the reader has to
  // keep apart.
  without.visual_features.reset();
  PhotoUpsert empty = full_photo("/empty");
  empty.visual_features = std::vector<uint8_t>{};
  int64_t ids[3];
  ids[0] = Store::upsert_photo_on(store.connection(), full_photo("/with")).value();
  ids[1] = Store::upsert_photo_on(store.connection(), without).value();
  ids[2] = Store::upsert_photo_on(store.connection(), empty).value();

  // The reader works on the store's connection, so it is declared after the store and goes before
  // it.
  PhotoFeaturesReader reader(store.connection());
  for (int round = 0; round < 2; ++round) {  // the kept statement reads again
    EXPECT_EQ(reader.read(ids[0]).value(), full_photo("/with").visual_features);
    EXPECT_EQ(reader.read(ids[1]).value(), std::nullopt);
    EXPECT_EQ(reader.read(ids[2]).value(), std::vector<uint8_t>{});
    // An unknown id gives the same answer as a photo without a blob: success with no value. A
    // caller cannot tell the two apart from this result.
    EXPECT_EQ(reader.read(ids[2] + 100).value(), std::nullopt);  // no such row
  }
}

// An index made before it carried its marks and file versions is this
// library's: it is brought up to date in place, its rows kept (without a
// version, so none of them is reused), and nothing is kept aside.
TEST(Store, AnIndexOfAnEarlierLayoutIsKeptAndBroughtUpToDate) {
  TempDir dir;
  const auto path = dir / "index.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // This layout already has the features column, but one index instead of two, and no columns
    // for the file version.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE photos (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE,"
                           " file_size INTEGER NOT NULL, modified_unix INTEGER NOT NULL, content_hash TEXT,"
                           " pixel_hash TEXT, embedding BLOB, timestamp_unix INTEGER, gps_lat REAL,"
                           " gps_lon REAL, blur_variance REAL, is_unusable INTEGER, is_screenshot INTEGER,"
                           " keeper_score REAL, group_id INTEGER, user_decision TEXT, visual_features BLOB);"
                           "CREATE INDEX idx_photos_group ON photos(group_id);"
                           "CREATE TABLE groups (id INTEGER PRIMARY KEY, kind TEXT NOT NULL);"
                           "INSERT INTO photos (path, file_size, modified_unix, user_decision)"
                           " VALUES ('/old.jpg', 3, 4, 'delete');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the store opens the path, so the file is complete and no other connection
    // holds a lock on it.
    sqlite3_close(db);
  }
  Store store = open_store(path);
  EXPECT_FALSE(std::filesystem::exists(dir / "index.db.damaged"));
  auto rows = store.all_photos();
  ASSERT_TRUE(rows.ok()) << rows.error().message;
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().user_decision, "delete");
  EXPECT_EQ(rows->front().version, std::nullopt);
  EXPECT_EQ(query_int(store, "PRAGMA application_id"), index_file::kApplicationId);
  EXPECT_EQ(query_int(store, "PRAGMA user_version"), index_file::kLayoutVersion);
  // The table starts with 17 columns; the features column moves to its own table and four columns
  // for the file version come in, so 17 - 1 + 4 = 20.
  EXPECT_EQ(query_int(store, "SELECT COUNT(*) FROM pragma_table_info('photos')"), 20);
}

// Builds, in the folder, a file that must not be used as the index.
using MakeFile = void (*)(const std::filesystem::path& path);

// An index of many rows whose file was cut short.
void make_cut_index(const std::filesystem::path& path) {
  {
    Store store = open_store(path);
    auto txn = store.begin();
    ASSERT_TRUE(txn.ok());
    // So many rows make the file many pages long, so that cutting it in half takes away pages that
    // are in use.
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(txn->upsert_photo(full_photo("/p/" + std::to_string(i) + ".jpg")).ok());
    ASSERT_TRUE(txn->commit().ok());
  }  // the last connection's close moves the log into the file
  // A log still beside the file could hold the rows, and cutting the file would then not damage
  // the index as intended.
  ASSERT_FALSE(std::filesystem::exists(path.string() + "-wal"));
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

// Another program's database: a table of its own.
void make_foreign_database(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(
                db, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes (text) VALUES ('mine');",
                nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// Another program's database that happens to have a table "photos".
void make_database_with_another_photos_table(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The name of the table matches but its columns do not, so the name alone must not be enough to
  // accept the file.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE photos (id INTEGER PRIMARY KEY, album TEXT);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// A database of the index's layout marked as another application's.
void make_database_of_another_application(const std::filesystem::path& path) {
  { open_store(path); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Only the mark in the header changes. The tables are exactly the index's own, so the mark alone
  // has to cause the refusal.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA application_id = 7;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// The bytes are all the same letter, so the file lacks the header that a SQLite database starts
// with.
void make_random_bytes(const std::filesystem::path& path) { testing::write_file(path, std::string(8192, 'z')); }

// A file at the index's path that is not this library's index is never
// written to: it is kept aside, byte for byte, as "index.db.damaged", and a
// fresh index starts in its place.
TEST(Store, AFileThatIsNotTheIndexIsKeptAsideAndAFreshIndexStarts) {
  struct Case {
    const char* name;
    MakeFile make;
  };
  const Case cases[] = {
      {"random bytes", make_random_bytes},
      {"an index cut short", make_cut_index},
      {"another program's database", make_foreign_database},
      {"a database with another table photos", make_database_with_another_photos_table},
      {"the index's layout under another application id", make_database_of_another_application},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto path = dir / "index.db";
    c.make(path);
    // Read before the first open, as the reference for the file that is kept aside.
    const std::string before = testing::file_contents(path);
    // An older file already has the name for the kept copy. The check below expects the newer one
    // in its place.
    testing::write_file(dir / "index.db.damaged", "an older damaged index");

    auto opened = Store::open(path);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    EXPECT_EQ(testing::file_contents(dir / "index.db.damaged"), before);
    // Writing and reading a photo shows that the fresh index works and that no row of the old file
    // has come along.
    ASSERT_TRUE(Store::upsert_photo_on(opened->connection(), full_photo("/new.jpg")).ok());
    auto rows = opened->all_photos();
    ASSERT_TRUE(rows.ok()) << rows.error().message;
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().path, "/new.jpg");
    EXPECT_EQ(query_int(*opened, "PRAGMA application_id"), index_file::kApplicationId);
  }
}

// The index is checked once per process; the opens after it stay cheap, and
// a connection opened on the file before it was kept aside does not reach the
// fresh index's place.
TEST(Store, OpeningOneDamagedFileFromManyThreadsKeepsItAsideOnce) {
  TempDir dir;
  const auto path = dir / "index.db";
  make_random_bytes(path);
  // Declared after the path that the threads refer to, so the futures wait for them before it
  // goes.
  std::vector<std::future<std::string>> opens;
  for (int t = 0; t < 8; ++t) {
    opens.push_back(std::async(std::launch::async, [&path] {
      auto store = Store::open(path);
      if (!store.ok()) return store.error().message;
      // All threads write the same photo path, so their upserts meet in one row however they are
      // ordered.
      return Store::upsert_photo_on(store->connection(), full_photo("/same.jpg")).ok() ? std::string()
                                                                                       : std::string("write failed");
    }));
  }
  for (auto& open : opens) EXPECT_EQ(open.get(), "");
  // Had a later thread moved the fresh index aside as well, its bytes would stand here instead of
  // the letters.
  EXPECT_EQ(testing::file_contents(dir / "index.db.damaged"), std::string(8192, 'z'));
  Store store = open_store(path);
  // One row shows that the writes of all eight threads reached the index that is now at the path.
  EXPECT_EQ(query_int(store, "SELECT COUNT(*) FROM photos"), 1);
}

// A failure that says nothing about the file keeps it where it is.
TEST(Store, AnIndexThatCannotBeOpenedIsNotKeptAside) {
  TempDir dir;
  // A folder at the index's path makes the open fail before any contents can be judged, so there
  // is no ground for moving it.
  std::filesystem::create_directories(dir / "index.db");
  EXPECT_FALSE(Store::open(dir / "index.db").ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "index.db"));
  EXPECT_FALSE(std::filesystem::exists(dir / "index.db.damaged"));
}

}  // namespace
}  // namespace tovrin
