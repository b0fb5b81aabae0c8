#include "core/index_file_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/process_lifetime.h"
#include "core/sqlite_statement.h"

namespace tovrin::index_file {
namespace {

namespace fs = std::filesystem;

bool is_damage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs `sql` and hands each row to `on_row`; fails with the first error.
template <typename OnRow>
Status<StoreError> each_row(sqlite3* db, const char* sql, OnRow on_row) {
  auto stmt = Statement::prepare(db, sql);
  if (!stmt) return Err{stmt.error()};
  for (;;) {
    const int rc = stmt->step();
    if (rc == SQLITE_DONE) return Ok{};
    if (rc != SQLITE_ROW) return Err{store_error(db, rc)};
    on_row(stmt->get());
  }
}

std::string text_at(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text ? text : "";
}

StoreResult<int64_t> pragma_value(sqlite3* db, const char* sql) {
  int64_t value = 0;
  auto read = each_row(db, sql, [&](sqlite3_stmt* row) { value = sqlite3_column_int64(row, 0); });
  if (!read) return Err{read.error()};
  return value;
}

StoreResult<std::vector<std::string>> columns_of(sqlite3* db, const char* table_info_sql) {
  std::vector<std::string> names;
  auto read = each_row(db, table_info_sql, [&](sqlite3_stmt* row) { names.push_back(text_at(row, 0)); });
  if (!read) return Err{read.error()};
  return names;
}

// The columns of "photos" of some layout: the first layout's, in order, then
// later ones in order.
bool is_photos_layout(const std::vector<std::string>& names) {
  if (names.size() < kFirstLayoutColumns || names.size() > std::size(kPhotoColumns)) return false;
  return std::equal(names.begin(), names.end(), std::begin(kPhotoColumns));
}

// Why a database without our marks is not an index made before them; empty
// when it is one (or empty).
StoreResult<std::string> unmarked_layout_mismatch(sqlite3* db) {
  // Never destroyed: a call may still open an index while the process exits.
  static const auto* const kKnown = new std::set<std::pair<std::string, std::string>>{
      {"table", "photos"}, {"table", "groups"}, {"index", "idx_photos_group"}, {"index", "idx_photos_pixel_hash"}};
  std::string mismatch;
  bool has_photos = false;
  bool has_groups = false;
  auto listed = each_row(db, "SELECT type, name FROM sqlite_schema", [&](sqlite3_stmt* row) {
    const std::string type = text_at(row, 0);
    const std::string name = text_at(row, 1);
    has_photos |= type == "table" && name == "photos";
    has_groups |= type == "table" && name == "groups";
    const bool unique_index = type == "index" && name.starts_with("sqlite_autoindex_photos_");
    if (!kKnown->contains({type, name}) && !unique_index && mismatch.empty()) {
      mismatch = "holds " + type + " \"" + name + "\", which the index has not";
    }
  });
  if (!listed) return Err{listed.error()};
  if (!mismatch.empty()) return mismatch;
  if (has_photos) {
    auto names = columns_of(db, "SELECT name FROM pragma_table_info('photos')");
    if (!names) return Err{names.error()};
    if (!is_photos_layout(*names)) return std::string("its table \"photos\" has other columns");
  }
  if (has_groups) {
    auto names = columns_of(db, "SELECT name FROM pragma_table_info('groups')");
    if (!names) return Err{names.error()};
    if (*names != std::vector<std::string>{"id", "kind"}) return std::string("its table \"groups\" has other columns");
  }
  return std::string();
}

// Files whose quick check passed in this process, by device and inode: the
// check reads every page, so each index pays it once, at its first open.
// Guarded by open_lock(). For the life of the process: a call may still open an index while it
// exits (core/process_lifetime.h).
std::set<std::pair<dev_t, ino_t>>& checked_files() {
  return process_lifetime<std::set<std::pair<dev_t, ino_t>>>();
}

StoreResult<std::string> quick_check_failure(sqlite3* db) {
  std::string first;
  auto checked = each_row(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* row) {
    if (first.empty()) first = text_at(row, 0);
  });
  if (!checked) return Err{checked.error()};
  return first == "ok" ? std::string() : "its quick check fails: " + first;
}

StoreResult<std::string> not_ours_because(sqlite3* db, const fs::path& path) {
  auto application_id = pragma_value(db, "PRAGMA application_id");
  if (!application_id) return Err{application_id.error()};
  if (*application_id != kApplicationId) {
    if (*application_id != 0) return "its application id is " + std::to_string(*application_id);
    auto mismatch = unmarked_layout_mismatch(db);
    if (!mismatch || !mismatch->empty()) return mismatch;
  }
  struct stat status {};
  const bool known = ::stat(path.c_str(), &status) == 0;
  if (known && checked_files().contains({status.st_dev, status.st_ino})) return std::string();
  auto failure = quick_check_failure(db);
  if (failure && failure->empty() && known) checked_files().insert({status.st_dev, status.st_ino});
  return failure;
}

void move_if_present(const fs::path& from, const fs::path& to) {
  std::error_code ignored;
  if (fs::exists(from, ignored)) fs::rename(from, to, ignored);
}

}  // namespace

StoreResult<Verdict> examine(sqlite3* db, const fs::path& path) {
  // One read transaction, so that the marks and the schema are read from one
  // state of the file: another connection can set up the layout and its marks
  // at once between two reads.
  if (auto begun = exec(db, "BEGIN"); !begun) return Err{begun.error()};
  auto reason = not_ours_because(db, path);
  (void)exec(db, "ROLLBACK");
  if (!reason) {
    if (is_damage(reason.error().code)) return Verdict{false, "damaged: " + reason.error().message};
    return Err{reason.error()};
  }
  return Verdict{reason->empty(), std::move(*reason)};
}

Status<StoreError> keep_aside(const fs::path& path, const std::string& reason) {
  const fs::path aside = fs::path(path.native() + ".damaged");
  std::error_code ignored;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) fs::remove(aside.native() + suffix, ignored);
  std::error_code moved;
  fs::rename(path, aside, moved);
  if (moved) return Err{StoreError{SQLITE_CANTOPEN, "cannot keep aside " + path.string() + ": " + moved.message()}};
  move_if_present(path.native() + "-wal", aside.native() + "-wal");
  move_if_present(path.native() + "-journal", aside.native() + "-journal");
  fs::remove(path.native() + "-shm", ignored);
  std::fprintf(stderr, "tovrin index: %s is not this library's index (%s): kept aside as %s, a fresh index starts\n",
               path.c_str(), reason.c_str(), aside.c_str());
  std::fflush(stderr);
  return Ok{};
}

std::mutex& open_lock() {
  static std::mutex lock;
  return lock;
}

}  // namespace tovrin::index_file
