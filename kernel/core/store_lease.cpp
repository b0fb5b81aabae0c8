#include "core/store_lease.h"

#include <mutex>
#include <utility>

#include "core/sqlite_statement.h"

namespace tovrin {

namespace {

namespace fs = std::filesystem;

// The idle connection and the path it was opened with.
class IdleConnection {
 public:
  static std::unique_ptr<Store> take(const fs::path& path) {
    const std::lock_guard lock(mutex_);
    if (!store_ || path_ != path) return nullptr;
    return std::move(store_);
  }
  // Returns the connection it replaces, to be closed outside the lock.
  static std::unique_ptr<Store> put(fs::path path, std::unique_ptr<Store> store) {
    const std::lock_guard lock(mutex_);
    path_ = std::move(path);
    return std::exchange(store_, std::move(store));
  }

 private:
  static inline std::mutex mutex_;
  static inline fs::path path_;
  static inline std::unique_ptr<Store> store_;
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
