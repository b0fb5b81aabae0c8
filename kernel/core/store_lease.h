// Index connections kept open between short calls. Opening a connection reads
// the schema and brings it up to date, and closing the last one checkpoints the
// write-ahead log and deletes it: a call that stores one decision spent most of
// its time there. A lease hands out an idle connection of the same database
// when there is one and takes it back when dropped.
#pragma once

#include <filesystem>
#include <memory>

#include "core/store.h"

namespace tovrin {

// One connection, used by its holder alone until the lease is dropped; then it
// goes back to be reused (at most one idle connection is kept, of the database
// leased last). Another process may write the database meanwhile: SQLite reads
// its changes as with any connection. A database file that was deleted or
// replaced since the connection was opened is opened anew at the next lease.
class StoreLease {
 public:
  // The idle connection of `path` or, when there is none, Store::open(path)
  // with its failures. Thread-safe: each caller gets a connection of its own.
  static StoreResult<StoreLease> of(const std::filesystem::path& path);

  StoreLease(StoreLease&&) noexcept = default;
  StoreLease& operator=(StoreLease&&) = delete;
  StoreLease(const StoreLease&) = delete;
  StoreLease& operator=(const StoreLease&) = delete;
  // Keeps the connection for the next lease unless a transaction is left open
  // on it (the connection is closed then, which rolls it back).
  ~StoreLease();

  Store& operator*() { return *store_; }
  Store* operator->() { return store_.get(); }

 private:
  StoreLease(std::filesystem::path path, std::unique_ptr<Store> store)
      : path_(std::move(path)), store_(std::move(store)) {}

  std::filesystem::path path_;
  std::unique_ptr<Store> store_;  // null only in a lease moved from
};

}  // namespace tovrin
