// An index whose "photos" table still holds the embedding blobs is brought to
// the current layout once, when it is first opened: every row, decision,
// group, version and blob stays; the change is one transaction, so a process
// killed during it leaves the earlier layout whole, and the next open makes
// the change again.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/index_file_check.h"
#include "core/sqlite_statement.h"
#include "core/store.h"
#include "fault_kill.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using testing::TempDir;

constexpr int kOldLayoutRows = 300;
constexpr size_t kOldLayoutBlobSize = 5121;

bool blobless(int i) { return i % 5 == 0; }
bool holds_text_as_blob(int i) { return i == kOldLayoutRows - 1; }  // never a readable blob

std::vector<uint8_t> blob_of(int i) {
  std::vector<uint8_t> blob(kOldLayoutBlobSize, 0xE1);
  blob[1] = uint8_t(i);
  return blob;
}

// The earlier layout, its header marks included, with kOldLayoutRows rows: some
// grouped, some decided, a fifth without a blob and one with a text value
// where its blob would be.
void make_index_with_blobs_in_photos(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const std::string layout =
      "CREATE TABLE photos (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE,"
      " file_size INTEGER NOT NULL, modified_unix INTEGER NOT NULL, content_hash TEXT,"
      " pixel_hash TEXT, embedding BLOB, timestamp_unix INTEGER, gps_lat REAL,"
      " gps_lon REAL, blur_variance REAL, is_unusable INTEGER, is_screenshot INTEGER,"
      " keeper_score REAL, group_id INTEGER, user_decision TEXT, visual_features BLOB,"
      " modified_ns INTEGER, changed_ns INTEGER, file_device INTEGER, file_inode INTEGER);"
      "CREATE INDEX idx_photos_group ON photos(group_id);"
      "CREATE INDEX idx_photos_pixel_hash ON photos(pixel_hash);"
      "CREATE TABLE groups (id INTEGER PRIMARY KEY, kind TEXT NOT NULL);"
      "INSERT INTO groups (kind) VALUES ('similar');"
      "PRAGMA journal_mode = WAL;"
      "PRAGMA application_id = " +
      std::to_string(index_file::kApplicationId) + "; PRAGMA user_version = 1; BEGIN;";
  ASSERT_EQ(sqlite3_exec(db, layout.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "INSERT INTO photos (path, file_size, modified_unix, group_id, user_decision,"
                               " visual_features, modified_ns, changed_ns, file_device, file_inode)"
                               " VALUES (?1, 10, 20, ?2, ?3, ?4, 30, 40, 50, ?5)",
                               -1, &insert, nullptr),
            SQLITE_OK);
  for (int i = 0; i < kOldLayoutRows; ++i) {
    const std::string name = "/p/" + std::to_string(i) + ".jpg";
    sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (i % 3 == 0) sqlite3_bind_int64(insert, 2, 1);
    if (i % 7 == 0) sqlite3_bind_text(insert, 3, "keep", -1, SQLITE_STATIC);
    if (holds_text_as_blob(i)) {
      sqlite3_bind_text(insert, 4, "text", -1, SQLITE_STATIC);
    } else if (!blobless(i)) {
      const std::vector<uint8_t> blob = blob_of(i);
      sqlite3_bind_blob(insert, 4, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
    }
    sqlite3_bind_int64(insert, 5, 1000 + i);
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
  }
  sqlite3_finalize(insert);
  ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

int64_t single_integer(sqlite3* db, const char* sql) {
  auto stmt = Statement::prepare(db, sql);
  EXPECT_TRUE(stmt.ok());
  EXPECT_EQ(stmt->step(), SQLITE_ROW);
  return sqlite3_column_int64(stmt->get(), 0);
}

// Opens the index and finds every row of make_index_with_blobs_in_photos in
// the current layout, the text value dropped (its row reads without a blob).
void expect_every_row_in_the_current_layout(const std::filesystem::path& path, const std::string& when) {
  SCOPED_TRACE(when);
  auto store = Store::open(path);
  ASSERT_TRUE(store.ok()) << store.error().message;
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".damaged"));
  auto rows = store->all_photos();
  ASSERT_TRUE(rows.ok()) << rows.error().message;
  ASSERT_EQ(rows->size(), size_t(kOldLayoutRows));
  for (int i = 0; i < kOldLayoutRows; ++i) {
    const PhotoRow& row = rows->at(size_t(i));
    EXPECT_EQ(row.id, i + 1);
    EXPECT_EQ(row.path, "/p/" + std::to_string(i) + ".jpg");
    EXPECT_EQ(row.group_id, i % 3 == 0 ? std::optional<int64_t>(1) : std::nullopt) << i;
    EXPECT_EQ(row.user_decision, i % 7 == 0 ? std::optional<std::string>("keep") : std::nullopt) << i;
    EXPECT_EQ(row.version, (FileVersion{30, 40, 50, uint64_t(1000 + i)})) << i;
    const bool has_blob = !blobless(i) && !holds_text_as_blob(i);
    EXPECT_EQ(row.visual_features, has_blob ? std::optional(blob_of(i)) : std::nullopt) << i;
  }
  auto without = Store::all_photos_on(store->connection(), PhotoColumns::WithoutFeatures);
  ASSERT_TRUE(without.ok());
  for (PhotoRow& row : *rows) row.visual_features.reset();
  EXPECT_EQ(*without, *rows);
  sqlite3* db = store->connection();
  EXPECT_EQ(single_integer(db, "PRAGMA user_version"), index_file::kLayoutVersion);
  EXPECT_EQ(single_integer(db, "SELECT COUNT(*) FROM pragma_table_info('photos') WHERE name = 'visual_features'"), 0);
  EXPECT_EQ(single_integer(db, "SELECT COUNT(*) FROM groups"), 1);
}

std::string index_file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StoreLayoutChange, AnIndexWithTheBlobsInThePhotosTableKeepsEveryRow) {
  TempDir dir;
  const auto path = dir / "index.db";
  make_index_with_blobs_in_photos(path);
  expect_every_row_in_the_current_layout(path, "first open");
  // The last connection's close moved the log into the file: what a second
  // open would write shows in the file's bytes.
  ASSERT_FALSE(std::filesystem::exists(path.string() + "-wal"));
  const std::string changed = index_file_bytes(path);
  expect_every_row_in_the_current_layout(path, "second open");
  EXPECT_TRUE(index_file_bytes(path) == changed) << "the second open wrote to the index";
}

// A process killed at any step of the change, before it commits, leaves the
// earlier layout with every row and blob as they were; the next open changes it.
TEST(StoreLayoutChange, AChangeCutShortLeavesTheEarlierLayoutWhole) {
  for (const char* point : {"index_layout.blobs_moved", "index_layout.changed_before_commit"}) {
    SCOPED_TRACE(point);
    TempDir dir;
    const auto path = dir / "index.db";
    make_index_with_blobs_in_photos(path);
    ASSERT_TRUE(testing::killed_at([&] { (void)Store::open(path); }, point, 0));

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(single_integer(db, "PRAGMA user_version"), 1);
    EXPECT_EQ(single_integer(db, "SELECT COUNT(*) FROM photos WHERE typeof(visual_features) = 'blob'"),
              kOldLayoutRows - kOldLayoutRows / 5 - 1);
    EXPECT_EQ(single_integer(db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'photo_features'"), 0);
    sqlite3_close(db);

    expect_every_row_in_the_current_layout(path, "reopened after the kill");
  }
}

}  // namespace
}  // namespace tovrin
