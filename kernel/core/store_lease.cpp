#include "core/store_lease.h"

#include <mutex>
#include <utility>

#include "core/process_lifetime.h"
#include "core/sqlite_statement.h"

namespace tovrin {

namespace {

namespace fs = std::filesystem;

// The idle connection and the path it was opened with, for the life of the process: a call
// still running while it exits ends its lease then (core/process_lifetime.h).
class IdleConnection {
 public:
  static std::unique_ptr<Store> take(const fs::path& path) {
    Slot& slot = process_lifetime<Slot>();
    const std::lock_guard lock(slot.mutex);
    if (!slot.store || slot.path != path) return nullptr;
    return std::move(slot.store);
  }
  // Returns the connection it replaces, to be closed outside the lock.
  static std::unique_ptr<Store> put(fs::path path, std::unique_ptr<Store> store) {
    Slot& slot = process_lifetime<Slot>();
    const std::lock_guard lock(slot.mutex);
    slot.path = std::move(path);
    return std::exchange(slot.store, std::move(store));
  }

 private:
  struct Slot {
    std::mutex mutex;
    fs::path path;
    std::unique_ptr<Store> store;
  };
};

}  // namespace

StoreResult<StoreLease> StoreLease::of(const fs::path& path) {
  if (std::unique_ptr<Store> idle = IdleConnection::take(path); idle && !file_has_moved(idle->connection())) {
    return StoreLease(path, std::move(idle));
  }
  auto opened = Store::open(path);
  if (!opened) return Err{opened.error()};
  return StoreLease(path, std::make_unique<Store>(std::move(*opened)));
}

StoreLease::~StoreLease() {
  if (!store_ || !sqlite3_get_autocommit(store_->connection())) return;
  (void)IdleConnection::put(std::move(path_), std::move(store_));
}

}  // namespace tovrin
