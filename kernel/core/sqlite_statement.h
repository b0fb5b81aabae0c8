// A prepared SQLite statement that finalises itself, with binding of the
// optional values the index store writes.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/store.h"

namespace tovrin {

// The connection's current error as a StoreError.
StoreError store_error(sqlite3* db);
StoreError store_error(sqlite3* db, int code);

// Whether the file the connection opened is no longer at its path. SQLite keeps the
// database file open, so no other file can have taken its inode number: a path that names
// another inode (or nothing) is another database, whatever was written to it.
bool file_has_moved(sqlite3* db);

class Statement {
 public:
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }
  ~Statement() { sqlite3_finalize(stmt_); }

  static StoreResult<Statement> prepare(sqlite3* db, const char* sql);

  // Parameters are numbered from 1; absent values bind NULL.
  void bind(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
  void bind(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
  void bind(int index, bool value) { sqlite3_bind_int64(stmt_, index, value ? 1 : 0); }
  void bind(int index, const std::string& value) {
    sqlite3_bind_text(stmt_, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
  }
  // An empty list is an empty BLOB: handed a null pointer (what an empty
  // vector's data() may be), sqlite3_bind_blob would store NULL instead.
  void bind(int index, const std::vector<uint8_t>& value) {
    if (value.empty())
      sqlite3_bind_zeroblob(stmt_, index, 0);
    else
      sqlite3_bind_blob(stmt_, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
  }
  template <typename T>
  void bind(int index, const std::optional<T>& value) {
    if (value)
      bind(index, *value);
    else
      sqlite3_bind_null(stmt_, index);
  }

  // Makes a used statement ready to be bound and run again.
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return sqlite3_step(stmt_); }
  // Steps to the end; fails on the first error.
  Status<StoreError> run();

  sqlite3_stmt* get() const { return stmt_; }

 private:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

// Executes one or more statements without results.
Status<StoreError> exec(sqlite3* db, const char* sql);

}  // namespace tovrin
