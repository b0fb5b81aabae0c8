#include "core/sqlite_statement.h"

#include <unistd.h>

#include <cerrno>

#include "core/os_error.h"

namespace tovrin {

StoreError store_error(sqlite3* db) { return store_error(db, sqlite3_extended_errcode(db)); }

bool file_has_moved(sqlite3* db) {
  int moved = 0;
  return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved != 0;
}

namespace {

// The errno of the file operation under a failure. SQLite opens a database it
// may not write for reading only, and then reports only "readonly": the file
// system tells why (a read-only file system, a refused permission).
int os_code_of(sqlite3* db, int code) {
  if (db == nullptr) return 0;
  const int reported = sqlite3_system_errno(db);
  if ((code & 0xff) != SQLITE_READONLY || is_storage_condition(reported)) return reported;
  const char* file = sqlite3_db_filename(db, "main");
  if (file == nullptr || *file == '\0' || ::access(file, W_OK) == 0) return reported;
  return errno;
}

}  // namespace

StoreError store_error(sqlite3* db, int code) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return StoreError{code, std::move(text), os_code_of(db, code)};
}

int storage_condition_of(const StoreError& error) {
  if (is_storage_condition(error.os_code)) return error.os_code;
  if ((error.code & 0xff) == SQLITE_FULL) return ENOSPC;
  return 0;
}

StoreResult<Statement> Statement::prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); rc != SQLITE_OK) {
    return Err{store_error(db, rc)};
  }
  return Statement(db, stmt);
}

Status<StoreError> Statement::run() {
  for (;;) {
    int rc = step();
    if (rc == SQLITE_DONE) return Ok{};
    if (rc != SQLITE_ROW) return Err{store_error(db_, rc)};
  }
}

Status<StoreError> exec(sqlite3* db, const char* sql) {
  if (int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    return Err{store_error(db, rc)};
  }
  return Ok{};
}

}  // namespace tovrin
