// Reads the embedding blobs of stored photos one row at a time, for readers
// that take the rows without them (PhotoColumns::WithoutFeatures) and need
// the blobs of some rows only: a scan holds one blob at a time instead of the
// whole index's.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/store.h"

namespace tovrin {

class Statement;

class PhotoFeaturesReader {
 public:
  // Borrows the connection, which must outlive the reader. Used by one thread at a time.
  explicit PhotoFeaturesReader(sqlite3* connection);
  PhotoFeaturesReader(PhotoFeaturesReader&&) noexcept;
  ~PhotoFeaturesReader();

  // The embedding blob of the photo `id`: absent when the photo has none or
  // no photo has that id; fails on a database error (or a value that is not
  // a blob, which the index does not let in).
  // The statement is prepared at the first call and kept.
  StoreResult<std::optional<std::vector<uint8_t>>> read(int64_t id);

 private:
  sqlite3* connection_;
  std::unique_ptr<Statement> select_;
};

}  // namespace tovrin
