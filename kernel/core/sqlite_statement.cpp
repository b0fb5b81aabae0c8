#include "core/sqlite_statement.h"

namespace tovrin {

StoreError store_error(sqlite3* db) { return store_error(db, sqlite3_extended_errcode(db)); }

StoreError store_error(sqlite3* db, int code) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return StoreError{code, std::move(text)};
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
