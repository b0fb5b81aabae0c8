#include "core/store.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/fault_point.h"
#include "core/index_file_check.h"
#include "core/sqlite_statement.h"
#include "core/utf8.h"

namespace tovrin {
namespace {

constexpr const char* kSchema =
    "PRAGMA journal_mode = WAL;"
    "CREATE TABLE IF NOT EXISTS photos ("
    " id INTEGER PRIMARY KEY,"
    " path TEXT NOT NULL UNIQUE,"
    " file_size INTEGER NOT NULL,"
    " modified_unix INTEGER NOT NULL,"
    " content_hash TEXT,"
    " pixel_hash TEXT,"
    " embedding BLOB,"
    " timestamp_unix INTEGER,"
    " gps_lat REAL,"
    " gps_lon REAL,"
    " blur_variance REAL,"
    " is_unusable INTEGER,"
    " is_screenshot INTEGER,"
    " keeper_score REAL,"
    " group_id INTEGER,"
    " user_decision TEXT"
    ");"
    "CREATE INDEX IF NOT EXISTS idx_photos_group ON photos(group_id);"
    "CREATE INDEX IF NOT EXISTS idx_photos_pixel_hash ON photos(pixel_hash);"
    "CREATE TABLE IF NOT EXISTS groups ("
    " id INTEGER PRIMARY KEY,"
    " kind TEXT NOT NULL"
    ");";

constexpr auto kBusyWait = std::chrono::milliseconds(5000);

// Two connections setting up a new index at once can meet where SQLite answers
// busy at once instead of waiting, because waiting could deadlock: switching the
// journal to the write-ahead log, or two CREATE statements that each already
// read the schema. Every step of the set-up is idempotent, so the whole step
// is run again until it passes or `patience` is over.
template <typename Step>
Status<StoreError> retrying_busy(Step step, std::chrono::milliseconds patience = kBusyWait) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    auto done = step();
    if (done || (done.error().code & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) {
      return done;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Status<StoreError> exec_retrying_busy(sqlite3* db, const char* sql) {
  return retrying_busy([&] { return exec(db, sql); });
}

// The table of the embedding blobs, one row per photo that has one; only a
// blob can be stored, so a read without the blobs need not look at them.
// A photo's row going takes its blob along.
constexpr const char* kFeaturesSchema =
    "CREATE TABLE IF NOT EXISTS photo_features ("
    " id INTEGER PRIMARY KEY,"
    " visual_features BLOB NOT NULL CHECK (typeof(visual_features) = 'blob')"
    ");"
    "CREATE TRIGGER IF NOT EXISTS photo_features_follow_photos AFTER DELETE ON photos"
    " BEGIN DELETE FROM photo_features WHERE id = old.id; END;";

// Moving the blobs of a large index out of "photos" rewrites it once; another
// connection opening the index meanwhile waits this long for the change.
constexpr auto kLayoutChangeWait = std::chrono::minutes(2);

StoreResult<int64_t> layout_version(sqlite3* db) {
  auto version = Statement::prepare(db, "PRAGMA user_version");
  if (!version) return Err{version.error()};
  if (int rc = version->step(); rc != SQLITE_ROW) return Err{store_error(db, rc)};
  return int64_t(sqlite3_column_int64(version->get(), 0));
}

StoreResult<std::vector<std::string>> photo_columns(sqlite3* db) {
  auto stmt = Statement::prepare(db, "SELECT name FROM pragma_table_info('photos')");
  if (!stmt) return Err{stmt.error()};
  std::vector<std::string> present;
  while (stmt->step() == SQLITE_ROW)
    present.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt->get(), 0)));
  return present;
}

// Brings an index of an earlier layout (or a new one) to the current layout,
// inside the caller's write transaction: ALTER TABLE adds each missing column
// of "photos" at the end, in layout order, and the embedding blobs of layouts
// before 2 move to "photo_features" (a value that is not a blob was never
// readable, and is dropped).
Status<StoreError> change_layout(sqlite3* db) {
  auto present = photo_columns(db);
  if (!present) return Err{present.error()};
  const auto has = [&](const std::string& name) {
    return std::find(present->begin(), present->end(), name) != present->end();
  };
  for (size_t i = index_file::kFirstLayoutColumns; i < std::size(index_file::kPhotoColumns); ++i) {
    const std::string name = index_file::kPhotoColumns[i];
    if (has(name) || name == index_file::kFeaturesColumn) continue;
    if (auto added = exec(db, ("ALTER TABLE photos ADD COLUMN " + name + " INTEGER").c_str()); !added) return added;
  }
  if (auto features = exec(db, kFeaturesSchema); !features) return features;
  if (has(index_file::kFeaturesColumn)) {
    auto moved = exec(db,
                      "INSERT OR REPLACE INTO photo_features (id, visual_features)"
                      " SELECT id, visual_features FROM photos WHERE typeof(visual_features) = 'blob';"
                      "ALTER TABLE photos DROP COLUMN visual_features;");
    if (!moved) return moved;
    fault::reach("index_layout.blobs_moved");
  }
  const std::string marks = "PRAGMA application_id = " + std::to_string(index_file::kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(index_file::kLayoutVersion) + ";";
  return exec(db, marks.c_str());
}

// change_layout unless another connection changed the layout since it was read.
Status<StoreError> change_layout_if_earlier(sqlite3* db) {
  auto version = layout_version(db);
  if (!version) return Err{version.error()};
  if (*version >= index_file::kLayoutVersion) return Ok{};
  return change_layout(db);
}

// Writes the layout and the header marks once, in one transaction, so that
// a file is either of an earlier layout or complete with its marks; on every
// later open the marks are read and nothing is written.
Status<StoreError> prepare_layout(sqlite3* db) {
  if (auto schema = exec_retrying_busy(db, kSchema); !schema) return schema;
  if (auto version = layout_version(db); !version) {
    return Err{version.error()};
  } else if (*version >= index_file::kLayoutVersion) {
    return Ok{};
  }
  return retrying_busy(
      [db]() -> Status<StoreError> {
        if (auto begun = exec(db, "BEGIN IMMEDIATE"); !begun) return begun;
        Status<StoreError> changed = change_layout_if_earlier(db);
        if (changed) fault::reach("index_layout.changed_before_commit");
        if (changed) changed = exec(db, "COMMIT");
        if (!changed) (void)exec(db, "ROLLBACK");
        return changed;
      },
      kLayoutChangeWait);
}

sqlite3* open_connection(const std::filesystem::path& path, StoreError& error) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  if (int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr); rc != SQLITE_OK) {
    error = store_error(db, rc);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, static_cast<int>(kBusyWait.count()));
  return db;
}

// The pieces the statements below share (string literals, joined by the compiler).
#define TOVRIN_PHOTO_COLUMNS_READ                                                                         \
  "SELECT photos.id, path, file_size, modified_unix, content_hash, pixel_hash, timestamp_unix, gps_lat, " \
  "gps_lon, blur_variance, is_unusable, is_screenshot, keeper_score, group_id, user_decision, "
#define TOVRIN_VERSION_COLUMNS_READ "modified_ns, changed_ns, file_device, file_inode "
#define TOVRIN_PHOTO_COLUMNS_WRITTEN                                                            \
  "INSERT INTO photos (path, file_size, modified_unix, content_hash, pixel_hash, embedding, "   \
  "timestamp_unix, gps_lat, gps_lon, blur_variance, is_unusable, is_screenshot, keeper_score, " \
  "modified_ns, changed_ns, file_device, file_inode"
// ?14, the blob, goes to photo_features (kWriteFeatures).
#define TOVRIN_PHOTO_VALUES "?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?15, ?16, ?17, ?18"
#define TOVRIN_PHOTO_UPDATES                                                                     \
  "ON CONFLICT(path) DO UPDATE SET file_size=excluded.file_size, "                               \
  "modified_unix=excluded.modified_unix, content_hash=excluded.content_hash, "                   \
  "pixel_hash=excluded.pixel_hash, embedding=excluded.embedding, "                               \
  "timestamp_unix=excluded.timestamp_unix, gps_lat=excluded.gps_lat, gps_lon=excluded.gps_lon, " \
  "blur_variance=excluded.blur_variance, is_unusable=excluded.is_unusable, "                     \
  "is_screenshot=excluded.is_screenshot, keeper_score=excluded.keeper_score, "                   \
  "modified_ns=excluded.modified_ns, "                                                           \
  "changed_ns=excluded.changed_ns, file_device=excluded.file_device, file_inode=excluded.file_inode, "

constexpr const char* kSelectPhotos = TOVRIN_PHOTO_COLUMNS_READ "visual_features, " TOVRIN_VERSION_COLUMNS_READ
                                                                "FROM photos LEFT JOIN photo_features "
                                                                "ON photo_features.id = photos.id ORDER BY photos.id";
// The same columns with the embedding blob left unread: photo_features holds
// blobs only, so the rows that fail a full read fail this one too.
#define TOVRIN_PHOTO_COLUMNS_READ_WITHOUT_FEATURES \
  TOVRIN_PHOTO_COLUMNS_READ "NULL AS visual_features, " TOVRIN_VERSION_COLUMNS_READ "FROM photos "
constexpr const char* kSelectPhotosWithoutFeatures = TOVRIN_PHOTO_COLUMNS_READ_WITHOUT_FEATURES "ORDER BY id";
constexpr const char* kSelectPhotoAtWithoutFeatures = TOVRIN_PHOTO_COLUMNS_READ_WITHOUT_FEATURES "WHERE path = ?1";

constexpr const char* kUpsert =
    TOVRIN_PHOTO_COLUMNS_WRITTEN ") VALUES (" TOVRIN_PHOTO_VALUES ") " TOVRIN_PHOTO_UPDATES "group_id=NULL";

// kUpsert with the group as its nineteenth value, skipping the update when the
// stored row already holds every value (IS NOT: NULL equals NULL, the types
// and bytes must match), so that an unchanged row is not written again.
constexpr const char* kWriteScanned = TOVRIN_PHOTO_COLUMNS_WRITTEN
    ", group_id) VALUES (" TOVRIN_PHOTO_VALUES ", ?19) " TOVRIN_PHOTO_UPDATES
    "group_id=excluded.group_id "
    "WHERE file_size IS NOT excluded.file_size OR modified_unix IS NOT excluded.modified_unix "
    "OR content_hash IS NOT excluded.content_hash OR pixel_hash IS NOT excluded.pixel_hash "
    "OR embedding IS NOT excluded.embedding OR timestamp_unix IS NOT excluded.timestamp_unix "
    "OR gps_lat IS NOT excluded.gps_lat OR gps_lon IS NOT excluded.gps_lon "
    "OR blur_variance IS NOT excluded.blur_variance OR is_unusable IS NOT excluded.is_unusable "
    "OR is_screenshot IS NOT excluded.is_screenshot OR keeper_score IS NOT excluded.keeper_score "
    "OR modified_ns IS NOT excluded.modified_ns "
    "OR changed_ns IS NOT excluded.changed_ns OR file_device IS NOT excluded.file_device "
    "OR file_inode IS NOT excluded.file_inode OR group_id IS NOT excluded.group_id";

// kWriteScanned for a row that exists, keyed by the path, in two steps: every
// value with the group when a value other than the group differs, else the
// group alone (kWriteStoredGroup). An UPDATE rewrites a row's entry in every
// index on a column it sets, changed or not: a rescan that gives photos new
// groups would otherwise rewrite their pixel-hash entries too, scattered over
// that index's pages. The comparisons take the bound values with the
// columns' affinity, as the stored ones were written.
constexpr const char* kWriteStoredValues =
    "UPDATE photos SET file_size=?2, modified_unix=?3, content_hash=?4, pixel_hash=?5, embedding=?6, "
    "timestamp_unix=?7, gps_lat=?8, gps_lon=?9, blur_variance=?10, is_unusable=?11, is_screenshot=?12, "
    "keeper_score=?13, modified_ns=?15, changed_ns=?16, file_device=?17, file_inode=?18, group_id=?19 "
    "WHERE path=?1 AND (file_size IS NOT ?2 OR modified_unix IS NOT ?3 OR content_hash IS NOT ?4 "
    "OR pixel_hash IS NOT ?5 OR embedding IS NOT ?6 OR timestamp_unix IS NOT ?7 OR gps_lat IS NOT ?8 "
    "OR gps_lon IS NOT ?9 OR blur_variance IS NOT ?10 OR is_unusable IS NOT ?11 OR is_screenshot IS NOT ?12 "
    "OR keeper_score IS NOT ?13 OR modified_ns IS NOT ?15 OR changed_ns IS NOT ?16 OR file_device IS NOT ?17 "
    "OR file_inode IS NOT ?18)";
constexpr const char* kWriteStoredGroup = "UPDATE photos SET group_id=?2 WHERE path=?1 AND group_id IS NOT ?2";

constexpr const char* kIdOfPath = "SELECT id FROM photos WHERE path = ?1";
// The blob of photo ?1, left as it is when it already holds these bytes.
constexpr const char* kWriteFeatures =
    "INSERT INTO photo_features (id, visual_features) VALUES (?1, ?2) ON CONFLICT(id) DO UPDATE SET "
    "visual_features = excluded.visual_features WHERE visual_features IS NOT excluded.visual_features";
constexpr const char* kDropFeatures = "DELETE FROM photo_features WHERE id = ?1";

// ---- Reading columns with the store's type rules ----

const char* type_name(int sqlite_type) {
  switch (sqlite_type) {
    case SQLITE_INTEGER:
      return "Integer";
    case SQLITE_FLOAT:
      return "Real";
    case SQLITE_TEXT:
      return "Text";
    case SQLITE_BLOB:
      return "Blob";
    default:
      return "Null";
  }
}

StoreError column_type_error(sqlite3_stmt* row, int index) {
  std::string name = sqlite3_column_name(row, index);
  return StoreError{SQLITE_MISMATCH, std::string("Invalid column type ") + type_name(sqlite3_column_type(row, index)) +
                                         " at index: " + std::to_string(index) + ", name: " + name};
}

// A reader gives false when the stored type does not fit the field.
bool read(sqlite3_stmt* row, int i, int64_t& out) {
  if (sqlite3_column_type(row, i) != SQLITE_INTEGER) return false;
  out = sqlite3_column_int64(row, i);
  return true;
}

bool read(sqlite3_stmt* row, int i, double& out) {
  int type = sqlite3_column_type(row, i);
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
  out = sqlite3_column_double(row, i);
  return true;
}

bool read(sqlite3_stmt* row, int i, bool& out) {
  int64_t value = 0;
  if (!read(row, i, value)) return false;
  out = value != 0;
  return true;
}

bool read(sqlite3_stmt* row, int i, std::string& out) {
  if (sqlite3_column_type(row, i) != SQLITE_TEXT) return false;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
  std::string value(text ? text : "", size_t(sqlite3_column_bytes(row, i)));
  if (!is_valid_utf8(value)) return false;
  out = std::move(value);
  return true;
}

bool read(sqlite3_stmt* row, int i, std::vector<uint8_t>& out) {
  if (sqlite3_column_type(row, i) != SQLITE_BLOB) return false;
  const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(row, i));
  out.assign(bytes, bytes + sqlite3_column_bytes(row, i));
  return true;
}

// The four version columns from `first` on: absent when any is NULL.
// Returns the first column of the wrong type, or -1.
int read_version(sqlite3_stmt* row, int first, std::optional<FileVersion>& out) {
  out.reset();
  int64_t values[4] = {};
  bool any_null = false;
  for (int k = 0; k < 4; ++k) {
    if (sqlite3_column_type(row, first + k) == SQLITE_NULL) {
      any_null = true;
    } else if (sqlite3_column_type(row, first + k) != SQLITE_INTEGER) {
      return first + k;
    } else {
      values[k] = sqlite3_column_int64(row, first + k);
    }
  }
  if (!any_null) out = FileVersion{values[0], values[1], uint64_t(values[2]), uint64_t(values[3])};
  return -1;
}

template <typename T>
bool read(sqlite3_stmt* row, int i, std::optional<T>& out) {
  if (sqlite3_column_type(row, i) == SQLITE_NULL) {
    out.reset();
    return true;
  }
  T value{};
  if (!read(row, i, value)) return false;
  out = std::move(value);
  return true;
}

std::vector<uint8_t> embedding_bytes(const std::vector<float>& values) {
  std::vector<uint8_t> bytes(values.size() * 4);
  for (size_t i = 0; i < values.size(); ++i) {
    uint32_t bits = std::bit_cast<uint32_t>(values[i]);
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = uint8_t(bits >> (8 * b));
  }
  return bytes;
}

// Binds the file version as ?15 to ?18: the device and inode are unsigned
// and stored by their bit pattern.
void bind_version(Statement& stmt, const std::optional<FileVersion>& version) {
  if (!version) return;  // the bindings were cleared: NULL
  stmt.bind(15, version->modified_ns);
  stmt.bind(16, version->changed_ns);
  stmt.bind(17, static_cast<int64_t>(version->device));
  stmt.bind(18, static_cast<int64_t>(version->inode));
}

// Binds the values of kUpsert, kWriteScanned and kWriteStored.
void bind_photo(Statement& stmt, const PhotoUpsert& photo) {
  stmt.bind(1, photo.path);
  stmt.bind(2, photo.file_size);
  stmt.bind(3, photo.modified_unix);
  stmt.bind(4, photo.content_hash);
  stmt.bind(5, photo.pixel_hash);
  std::optional<std::vector<uint8_t>> embedding;
  if (photo.embedding) embedding = embedding_bytes(*photo.embedding);
  stmt.bind(6, embedding);
  stmt.bind(7, photo.timestamp_unix);
  stmt.bind(8, photo.gps_lat);
  stmt.bind(9, photo.gps_lon);
  stmt.bind(10, photo.blur_variance);
  stmt.bind(11, photo.is_unusable);
  stmt.bind(12, photo.is_screenshot);
  stmt.bind(13, photo.keeper_score);
  bind_version(stmt, photo.version);
}

// The statement `slot` holds, prepared on `db` at the first call.
StoreResult<Statement*> prepared(sqlite3* db, std::unique_ptr<Statement>& slot, const char* sql) {
  if (!slot) {
    auto stmt = Statement::prepare(db, sql);
    if (!stmt) return Err{stmt.error()};
    slot = std::make_unique<Statement>(std::move(*stmt));
  }
  slot->reset();
  return slot.get();
}

// The row `stmt` (kSelectPhotoAtWithoutFeatures, ready to bind) finds for `path`.
StoreResult<std::optional<PhotoRow>> row_at(sqlite3* db, Statement& stmt, const std::string& path) {
  stmt.bind(1, path);
  const int rc = stmt.step();
  if (rc == SQLITE_DONE) return std::optional<PhotoRow>();
  if (rc != SQLITE_ROW) return Err{store_error(db, rc)};
  auto row = Store::row_to_photo(stmt.get());
  if (!row) return Err{row.error()};
  return std::optional<PhotoRow>(std::move(*row));
}

}  // namespace

// The statements that store a photo's blob apart from its row, each prepared
// at its first use.
struct FeatureWrites {
  std::unique_ptr<Statement> id_of_path;
  std::unique_ptr<Statement> write;
  std::unique_ptr<Statement> drop;

  // Stores photo.visual_features as the blob of the row of photo.path (none
  // when absent); returns the row's id.
  StoreResult<int64_t> run(sqlite3* db, const PhotoUpsert& photo) {
    auto query = prepared(db, id_of_path, kIdOfPath);
    if (!query.ok()) return Err{query.error()};
    (*query)->bind(1, photo.path);
    const int rc = (*query)->step();
    if (rc == SQLITE_DONE) return Err{StoreError{SQLITE_NOTFOUND, "Query returned no rows"}};
    if (rc != SQLITE_ROW) return Err{store_error(db, rc)};
    const int64_t id = sqlite3_column_int64((*query)->get(), 0);
    (*query)->reset();
    auto stmt = photo.visual_features ? prepared(db, write, kWriteFeatures) : prepared(db, drop, kDropFeatures);
    if (!stmt.ok()) return Err{stmt.error()};
    (*stmt)->bind(1, id);
    if (photo.visual_features) (*stmt)->bind(2, *photo.visual_features);
    if (auto done = (*stmt)->run(); !done) return Err{done.error()};
    return id;
  }
};

// ---- Store ----

StoreResult<Store> Store::open(const std::filesystem::path& path) {
  // A file kept aside is replaced by a fresh one, opened on the next round;
  // the third round only comes when that file is found wanting too.
  for (int round = 0; round < 3; ++round) {
    StoreError error;
    sqlite3* db = open_connection(path, error);
    if (db == nullptr) return Err{std::move(error)};
    Store store(db);
    {
      const std::lock_guard lock(index_file::open_lock());
      // Until the file is known to be ours, closing must not checkpoint a
      // write-ahead log into it.
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      // Another thread may have kept the file aside while this one waited for
      // the lock; its reads then fail, so look before and after.
      if (file_has_moved(db)) continue;
      auto verdict = index_file::examine(db, path);
      if (!verdict && file_has_moved(db)) continue;
      if (!verdict) return Err{verdict.error()};
      if (!verdict->ours) {
        if (file_has_moved(db)) continue;  // another thread kept it aside already
        store = Store(nullptr);
        if (auto kept = index_file::keep_aside(path, verdict->reason); !kept) return Err{kept.error()};
        continue;
      }
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    if (auto layout = prepare_layout(db); !layout) return Err{layout.error()};
    return store;
  }
  return Err{StoreError{SQLITE_CANTOPEN, "no usable index at " + path.string()}};
}

Store::Store(Store&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }

Store& Store::operator=(Store&& other) noexcept {
  if (this != &other) {
    sqlite3_close_v2(db_);
    db_ = other.db_;
    other.db_ = nullptr;
  }
  return *this;
}

Store::~Store() { sqlite3_close_v2(db_); }

StoreResult<std::vector<PhotoRow>> Store::all_photos() const { return all_photos_on(db_); }

StoreResult<std::vector<PhotoRow>> Store::all_photos_on(sqlite3* connection, PhotoColumns columns) {
  auto stmt =
      Statement::prepare(connection, columns == PhotoColumns::All ? kSelectPhotos : kSelectPhotosWithoutFeatures);
  if (!stmt) return Err{stmt.error()};
  std::vector<PhotoRow> rows;
  for (;;) {
    int rc = stmt->step();
    if (rc == SQLITE_DONE) return rows;
    if (rc != SQLITE_ROW) return Err{store_error(connection, rc)};
    auto row = row_to_photo(stmt->get());
    if (!row) return Err{row.error()};
    rows.push_back(std::move(*row));
  }
}

StoreResult<PhotoRow> Store::row_to_photo(sqlite3_stmt* row) {
  PhotoRow photo;
  bool ok[16] = {
      read(row, 0, photo.id),
      read(row, 1, photo.path),
      read(row, 2, photo.file_size),
      read(row, 3, photo.modified_unix),
      read(row, 4, photo.content_hash),
      read(row, 5, photo.pixel_hash),
      read(row, 6, photo.timestamp_unix),
      read(row, 7, photo.gps_lat),
      read(row, 8, photo.gps_lon),
      read(row, 9, photo.blur_variance),
      read(row, 10, photo.is_unusable),
      read(row, 11, photo.is_screenshot),
      read(row, 12, photo.keeper_score),
      read(row, 13, photo.group_id),
      read(row, 14, photo.user_decision),
      read(row, 15, photo.visual_features),
  };
  for (int i = 0; i < 16; ++i) {
    if (!ok[i]) return Err{column_type_error(row, i)};
  }
  if (const int wrong = read_version(row, 16, photo.version); wrong >= 0) return Err{column_type_error(row, wrong)};
  return photo;
}

StoreResult<int64_t> Store::count_kept() const {
  auto stmt = Statement::prepare(db_, "SELECT COUNT(*) FROM photos WHERE user_decision = 'keep'");
  if (!stmt) return Err{stmt.error()};
  if (int rc = stmt->step(); rc != SQLITE_ROW) return Err{store_error(db_, rc)};
  return int64_t(sqlite3_column_int64(stmt->get(), 0));
}

Status<StoreError> Store::set_decision(int64_t photo_id, const std::optional<std::string>& decision) {
  auto stmt = Statement::prepare(db_, "UPDATE photos SET user_decision = ?1 WHERE id = ?2");
  if (!stmt) return Err{stmt.error()};
  stmt->bind(1, decision);
  stmt->bind(2, photo_id);
  return stmt->run();
}

Status<StoreError> Store::set_decisions(const std::vector<int64_t>& photo_ids,
                                        const std::optional<std::string>& decision) {
  auto txn = begin();
  if (!txn) return Err{txn.error()};
  {
    auto stmt = Statement::prepare(db_, "UPDATE photos SET user_decision = ?1 WHERE id = ?2");
    if (!stmt) return Err{stmt.error()};
    for (const int64_t photo_id : photo_ids) {
      stmt->bind(1, decision);
      stmt->bind(2, photo_id);
      if (auto done = stmt->run(); !done) return done;
      stmt->reset();
    }
  }
  return txn->commit();
}

StoreResult<int64_t> Store::clear_kept_decisions() {
  auto stmt = Statement::prepare(db_, "UPDATE photos SET user_decision = NULL WHERE user_decision = 'keep'");
  if (!stmt) return Err{stmt.error()};
  if (auto done = stmt->run(); !done) return Err{done.error()};
  return int64_t(sqlite3_changes64(db_));
}

Status<StoreError> Store::set_version_for_path(const std::string& path, const FileVersion& version) {
  auto stmt = Statement::prepare(
      db_,
      "UPDATE photos SET modified_ns = ?15, changed_ns = ?16, file_device = ?17, file_inode = ?18 WHERE path = ?1");
  if (!stmt) return Err{stmt.error()};
  stmt->bind(1, path);
  bind_version(*stmt, version);
  return stmt->run();
}

StoreResult<bool> Store::clear_delete_decision_for_path(const std::string& path) {
  auto stmt =
      Statement::prepare(db_, "UPDATE photos SET user_decision = NULL WHERE path = ?1 AND user_decision = 'delete'");
  if (!stmt) return Err{stmt.error()};
  stmt->bind(1, path);
  if (auto done = stmt->run(); !done) return Err{done.error()};
  return sqlite3_changes64(db_) > 0;
}

StoreResult<int64_t> Store::upsert_photo_on(sqlite3* connection, const PhotoUpsert& photo) {
  {
    auto stmt = Statement::prepare(connection, kUpsert);
    if (!stmt) return Err{stmt.error()};
    bind_photo(*stmt, photo);
    if (auto done = stmt->run(); !done) return Err{done.error()};
  }
  // The id is read back by path: after an update the last inserted row id is not this row's.
  FeatureWrites features;
  return features.run(connection, photo);
}

StoreResult<std::optional<PhotoRow>> Store::photo_at(const std::string& path) const {
  auto stmt = Statement::prepare(db_, kSelectPhotoAtWithoutFeatures);
  if (!stmt) return Err{stmt.error()};
  return row_at(db_, *stmt, path);
}

StoreResult<StoreTxn> Store::begin() {
  if (auto begun = exec(db_, "BEGIN DEFERRED"); !begun) return Err{begun.error()};
  return StoreTxn(db_);
}

// ---- StoreTxn ----

StoreTxn::StoreTxn(sqlite3* db) : db_(db) {}

StoreTxn::StoreTxn(StoreTxn&& other) noexcept
    : db_(other.db_),
      write_scanned_(std::move(other.write_scanned_)),
      write_stored_values_(std::move(other.write_stored_values_)),
      write_stored_group_(std::move(other.write_stored_group_)),
      photo_at_(std::move(other.photo_at_)),
      create_group_(std::move(other.create_group_)),
      feature_writes_(std::move(other.feature_writes_)) {
  other.db_ = nullptr;
}

StoreTxn::~StoreTxn() {
  write_scanned_.reset();  // finalised before the transaction ends
  write_stored_values_.reset();
  write_stored_group_.reset();
  photo_at_.reset();
  create_group_.reset();
  feature_writes_.reset();
  if (db_) (void)exec(db_, "ROLLBACK");
}

StoreResult<int64_t> StoreTxn::create_group(const std::string& kind) {
  auto stmt = prepared(db_, create_group_, "INSERT INTO groups (kind) VALUES (?1)");
  if (!stmt.ok()) return Err{stmt.error()};
  (*stmt)->bind(1, kind);
  if (auto done = (*stmt)->run(); !done) return Err{done.error()};
  return int64_t(sqlite3_last_insert_rowid(db_));
}

Status<StoreError> StoreTxn::set_group(int64_t photo_id, std::optional<int64_t> group_id) {
  auto stmt = Statement::prepare(db_, "UPDATE photos SET group_id = ?1 WHERE id = ?2");
  if (!stmt) return Err{stmt.error()};
  stmt->bind(1, group_id);
  stmt->bind(2, photo_id);
  return stmt->run();
}

Status<StoreError> StoreTxn::write_scanned_photo(const PhotoUpsert& photo, std::optional<int64_t> group_id) {
  auto stmt = prepared(db_, write_scanned_, kWriteScanned);
  if (!stmt.ok()) return Err{stmt.error()};
  bind_photo(**stmt, photo);
  (*stmt)->bind(19, group_id);
  if (auto done = (*stmt)->run(); !done) return done;
  if (!feature_writes_) feature_writes_ = std::make_unique<FeatureWrites>();
  if (auto stored = feature_writes_->run(db_, photo); !stored) return Err{stored.error()};
  return Ok{};
}

Status<StoreError> StoreTxn::write_stored_photo(const PhotoUpsert& photo, std::optional<int64_t> group_id) {
  auto values = prepared(db_, write_stored_values_, kWriteStoredValues);
  if (!values.ok()) return Err{values.error()};
  bind_photo(**values, photo);
  (*values)->bind(19, group_id);
  if (auto done = (*values)->run(); !done || sqlite3_changes64(db_) > 0) return done;
  auto group = prepared(db_, write_stored_group_, kWriteStoredGroup);
  if (!group.ok()) return Err{group.error()};
  (*group)->bind(1, photo.path);
  (*group)->bind(2, group_id);
  return (*group)->run();
}

Status<StoreError> StoreTxn::remove_unused_groups() {
  return exec(db_, "DELETE FROM groups WHERE id NOT IN (SELECT group_id FROM photos WHERE group_id IS NOT NULL)");
}

namespace {

// One row at most. Made by the first scan that keeps its groups, so that an
// index of an earlier program is not rewritten at open for it.
constexpr const char* kGroupingMemoSchema =
    "CREATE TABLE IF NOT EXISTS grouping_memo ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " inputs BLOB NOT NULL,"
    " groups BLOB NOT NULL"
    ");";

bool grouping_memo_table_exists(sqlite3* db) {
  auto stmt = Statement::prepare(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'grouping_memo'");
  return stmt && stmt->step() == SQLITE_ROW;
}

std::vector<uint8_t> memo_blob_at(sqlite3_stmt* row, int column) {
  const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(row, column));
  return data == nullptr ? std::vector<uint8_t>()
                         : std::vector<uint8_t>(data, data + sqlite3_column_bytes(row, column));
}

}  // namespace

StoreResult<std::optional<StoredGroupingMemo>> StoreTxn::grouping_memo() const {
  if (!grouping_memo_table_exists(db_)) return std::optional<StoredGroupingMemo>();
  auto stmt = Statement::prepare(db_, "SELECT inputs, groups FROM grouping_memo WHERE id = 1");
  if (!stmt) return Err{stmt.error()};
  const int rc = stmt->step();
  if (rc == SQLITE_DONE) return std::optional<StoredGroupingMemo>();
  if (rc != SQLITE_ROW) return Err{store_error(db_, rc)};
  return std::optional<StoredGroupingMemo>(
      StoredGroupingMemo{memo_blob_at(stmt->get(), 0), memo_blob_at(stmt->get(), 1)});
}

Status<StoreError> StoreTxn::keep_grouping_memo(const StoredGroupingMemo& memo) {
  if (auto made = exec(db_, kGroupingMemoSchema); !made) return made;
  auto stmt = Statement::prepare(db_, "INSERT OR REPLACE INTO grouping_memo (id, inputs, groups) VALUES (1, ?1, ?2)");
  if (!stmt) return Err{stmt.error()};
  stmt->bind(1, memo.inputs);
  stmt->bind(2, memo.groups);
  return stmt->run();
}

StoreResult<std::optional<PhotoRow>> StoreTxn::photo_at(const std::string& path) {
  auto stmt = prepared(db_, photo_at_, kSelectPhotoAtWithoutFeatures);
  if (!stmt.ok()) return Err{stmt.error()};
  return row_at(db_, **stmt, path);
}

StoreResult<int64_t> StoreTxn::data_version() const {
  auto stmt = Statement::prepare(db_, "PRAGMA data_version");
  if (!stmt) return Err{stmt.error()};
  if (int rc = stmt->step(); rc != SQLITE_ROW) return Err{store_error(db_, rc)};
  return int64_t(sqlite3_column_int64(stmt->get(), 0));
}

Status<StoreError> StoreTxn::commit() {
  sqlite3* db = db_;
  auto committed = exec(db, "COMMIT");
  if (committed) {
    db_ = nullptr;
    return Ok{};
  }
  // A failed COMMIT leaves the transaction open: roll it back (the destructor does).
  return Err{committed.error()};
}

}  // namespace tovrin
