// The index store: the SQLite database "index.db" that remembers every photo
// ever analysed, the groups scans created and the user's decisions.
//
// Every operation returns its result or the database error; none aborts. A
// Store is one connection, used by one thread at a time; open one per call.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/file_version.h"
#include "core/result.h"

namespace tovrin {

// A database failure: the SQLite result code (extended codes on) and its text.
struct StoreError {
  int code = 0;
  std::string message;
  int os_code = 0;  // errno of the file operation that failed under it, or 0

  std::string display() const { return message; }
};

// The errno of the storage condition behind `error` (core/os_error.h), or 0
// when it is none: a full disk reported only as SQLITE_FULL counts as ENOSPC.
int storage_condition_of(const StoreError& error);

template <typename T>
using StoreResult = Result<T, StoreError>;

// One row of "photos" as read back, with the photo's embedding blob from
// "photo_features" (the legacy embedding column is never read).
struct PhotoRow {
  int64_t id = 0;
  std::string path;
  int64_t file_size = 0;
  int64_t modified_unix = 0;
  std::optional<std::string> content_hash;
  std::optional<std::string> pixel_hash;
  std::optional<int64_t> timestamp_unix;
  std::optional<double> gps_lat;
  std::optional<double> gps_lon;
  std::optional<double> blur_variance;
  std::optional<bool> is_unusable;
  std::optional<bool> is_screenshot;
  std::optional<double> keeper_score;
  std::optional<int64_t> group_id;
  std::optional<std::string> user_decision;
  std::optional<std::vector<uint8_t>> visual_features;
  // The version of the file the analysis was made from; absent in rows
  // written before versions were stored, which are never reused.
  std::optional<FileVersion> version;

  bool operator==(const PhotoRow&) const = default;
};

// The analysed values of one photo, as the upsert writes them.
struct PhotoUpsert {
  std::string path;
  int64_t file_size = 0;
  int64_t modified_unix = 0;
  std::optional<std::string> content_hash;
  std::optional<std::string> pixel_hash;
  std::optional<std::vector<float>> embedding;
  std::optional<int64_t> timestamp_unix;
  std::optional<double> gps_lat;
  std::optional<double> gps_lon;
  std::optional<double> blur_variance;
  std::optional<bool> is_unusable;
  std::optional<bool> is_screenshot;
  std::optional<double> keeper_score;
  std::optional<std::vector<uint8_t>> visual_features;
  std::optional<FileVersion> version;  // absent: stored as NULL
};

// The similar groups a scan made and the digest of what they were made from,
// both as the scan encoded them (analysis/grouping_memo.h); the index keeps one.
struct StoredGroupingMemo {
  std::vector<uint8_t> inputs;
  std::vector<uint8_t> groups;
};

class StoreTxn;
class Statement;
struct FeatureWrites;

// Which columns of a photo a read fills: all of them, or all but the
// embedding blob (visual_features stays absent), for readers that only show
// rows or that read the blobs they need apart (PhotoFeaturesReader). Both fail
// on the same rows: the blobs' table holds nothing but blobs.
enum class PhotoColumns { All, WithoutFeatures };

class Store {
 public:
  // Opens or creates the database at `path` and brings its schema up to date
  // (write-ahead log, busy timeout 5,000 ms). A file that is not this
  // library's index (another program's database, a damaged or truncated file,
  // one failing SQLite's quick check) is never written to: it is kept aside
  // as "<path>.damaged" and a fresh index starts (see index_file_check.h).
  // Fails when the file cannot be opened (no permission, a folder, a lock held
  // too long) or kept aside. Thread-safe.
  static StoreResult<Store> open(const std::filesystem::path& path);

  Store(Store&& other) noexcept;
  Store& operator=(Store&& other) noexcept;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();

  // Every row of "photos", ascending by id. The first unreadable row fails the call.
  StoreResult<std::vector<PhotoRow>> all_photos() const;
  static StoreResult<std::vector<PhotoRow>> all_photos_on(sqlite3* connection,
                                                          PhotoColumns columns = PhotoColumns::All);

  // Reads the twenty selected columns of the statement's current row: the
  // sixteen analysis columns, then the four of the file version.
  static StoreResult<PhotoRow> row_to_photo(sqlite3_stmt* row);

  // The row of `path` without its embedding blob; none when no row has that path.
  StoreResult<std::optional<PhotoRow>> photo_at(const std::string& path) const;
  // Number of photos marked 'keep'.
  StoreResult<int64_t> count_kept() const;
  // Stores the decision text unchanged (NULL when absent); an unknown id is no error.
  Status<StoreError> set_decision(int64_t photo_id, const std::optional<std::string>& decision);
  // set_decision for each of `photo_ids`, in one transaction: all stored, or none.
  Status<StoreError> set_decisions(const std::vector<int64_t>& photo_ids, const std::optional<std::string>& decision);
  // Clears every 'keep' decision; returns how many rows changed.
  StoreResult<int64_t> clear_kept_decisions();
  // Stores `version` as the file version of the row of `path` (no row: no change).
  Status<StoreError> set_version_for_path(const std::string& path, const FileVersion& version);
  // Clears the decision of `path` when it is 'delete'; true when a row changed.
  StoreResult<bool> clear_delete_decision_for_path(const std::string& path);

  // Inserts the photo, or updates the row of its path keeping its id and
  // decision and clearing its group. Returns the photo id.
  static StoreResult<int64_t> upsert_photo_on(sqlite3* connection, const PhotoUpsert& photo);

  // Begins a deferred transaction. The StoreTxn rolls it back when dropped
  // without a successful commit.
  StoreResult<StoreTxn> begin();

  sqlite3* connection() const { return db_; }

 private:
  explicit Store(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

// A transaction begun on a Store's connection; lives no longer than the Store.
class StoreTxn {
 public:
  StoreTxn(StoreTxn&& other) noexcept;
  StoreTxn& operator=(StoreTxn&&) = delete;
  StoreTxn(const StoreTxn&) = delete;
  StoreTxn& operator=(const StoreTxn&) = delete;
  ~StoreTxn();  // rolls back unless committed

  StoreResult<std::vector<PhotoRow>> all_photos(PhotoColumns columns = PhotoColumns::All) const {
    return Store::all_photos_on(db_, columns);
  }
  StoreResult<int64_t> upsert_photo(const PhotoUpsert& photo) { return Store::upsert_photo_on(db_, photo); }
  // Writes a scanned photo with its group (absent: none) as upsert_photo
  // followed by set_group would, in one statement prepared once per
  // transaction: a row whose stored values all equal these is left untouched,
  // so the index ends exactly as after the two writes.
  Status<StoreError> write_scanned_photo(const PhotoUpsert& photo, std::optional<int64_t> group_id);
  // Writes a photo whose row already holds its embedding blob as
  // write_scanned_photo would, without the blob: the row of its path gets
  // every other value and the group, and is left untouched when it holds them
  // all already. Only for rows known to store exactly photo.visual_features
  // (see data_version); a path without a row is not inserted.
  Status<StoreError> write_stored_photo(const PhotoUpsert& photo, std::optional<int64_t> group_id);
  // A number that changes whenever another connection commits to the index
  // (not with this connection's own commits): two equal readings mean the
  // index holds what it held at the first. Starts a read when none is open.
  StoreResult<int64_t> data_version() const;
  // Inserts a group of the given kind ('exact_duplicate' or 'similar'); returns its id.
  StoreResult<int64_t> create_group(const std::string& kind);
  // Deletes every group no photo belongs to: those the photos just written
  // left, so that each scan or regrouping replaces the groups rather than
  // adding a set. Groups of photos outside the write stay.
  Status<StoreError> remove_unused_groups();
  // The kept similar groups; none when the index keeps none (also when no
  // scan of this layout has written any yet).
  StoreResult<std::optional<StoredGroupingMemo>> grouping_memo() const;
  // Replaces the kept similar groups.
  Status<StoreError> keep_grouping_memo(const StoredGroupingMemo& memo);
  // Sets (or clears, when absent) the group of a photo.
  Status<StoreError> set_group(int64_t photo_id, std::optional<int64_t> group_id);
  // The row of `path` as all_photos(PhotoColumns::WithoutFeatures) reads it,
  // none when no row has that path, in a statement prepared once per transaction.
  StoreResult<std::optional<PhotoRow>> photo_at(const std::string& path);

  // Commits. When COMMIT fails the transaction is rolled back and the error returned.
  Status<StoreError> commit();

 private:
  friend class Store;
  explicit StoreTxn(sqlite3* db);
  sqlite3* db_ = nullptr;                           // null once committed or rolled back
  std::unique_ptr<Statement> write_scanned_;        // prepared at first use
  std::unique_ptr<Statement> write_stored_values_;  // prepared at first use
  std::unique_ptr<Statement> write_stored_group_;   // prepared at first use
  std::unique_ptr<Statement> photo_at_;             // prepared at first use
  std::unique_ptr<Statement> create_group_;         // prepared at first use
  std::unique_ptr<FeatureWrites> feature_writes_;   // made at first use
};

}  // namespace tovrin
