/*
 * Looks up one blob at a time by photo id, through a single statement that the first read prepares
 * and later reads reuse.
 */
#include "core/photo_features_reader.h"

#include "core/sqlite_statement.h"

namespace tovrin {

PhotoFeaturesReader::PhotoFeaturesReader(sqlite3* connection) : connection_(connection) {}
// Defaulted here because unique_ptr needs the complete Statement type, which the header only
// declares.
PhotoFeaturesReader::PhotoFeaturesReader(PhotoFeaturesReader&&) noexcept = default;
PhotoFeaturesReader::~PhotoFeaturesReader() = default;

StoreResult<std::optional<std::vector<uint8_t>>> PhotoFeaturesReader::read(int64_t id) {
  if (!select_) {
    auto stmt = Statement::prepare(connection_, "SELECT visual_features FROM photo_features WHERE id = ?1");
    if (!stmt) return Err{stmt.error()};
    select_ = std::make_unique<Statement>(std::move(*stmt));
  }
  Statement& stmt = *select_;
  // The previous read stopped on its row, and SQLite refuses to bind to a statement that is still
  // running.
  stmt.reset();
  stmt.bind(1, id);
  const int rc = stmt.step();
  if (rc == SQLITE_DONE) return std::optional<std::vector<uint8_t>>();
  if (rc != SQLITE_ROW) return Err{store_error(connection_, rc)};
  sqlite3_stmt* row = stmt.get();
  switch (sqlite3_column_type(row, 0)) {
    case SQLITE_NULL:
      return std::optional<std::vector<uint8_t>>();
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(row, 0));
      // Copied because SQLite's buffer lasts only until the next step or reset; a zero-length blob
      // gives an empty vector, not an absent one.
      return std::optional<std::vector<uint8_t>>(std::in_place, bytes, bytes + sqlite3_column_bytes(row, 0));
    }
    default:
      return Err{StoreError{SQLITE_MISMATCH, "visual_features is not a blob"}};
  }
}

}  // namespace tovrin
