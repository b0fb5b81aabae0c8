/*
 * Serves photo bytes from memory and reads them from the owning photo source on a miss. A list
 * holds the entries in order of use, and a hash maps each path to its list node, so a lookup, a
 * move to the recent end and a removal need no walk through the list. `store` and `remove` change
 * list, hash and byte total together; the three must stay in step, or eviction would stop too
 * early or too late.
 */
#include "services/photos/photo_byte_cache.h"

#include "services/photos/android_folder_library.h"
#include "services/photos/android_media_store.h"
#include "services/photos/apple_photo_library.h"

namespace tovrin::app {

namespace {

// The bytes of a cache path from the source it belongs to, tried in this order.
QCoro::Task<std::optional<QByteArray>> readFromSource(QString path) {
  if (AndroidMediaStore::isMediaStoreCachePath(path)) {
    const std::optional<qint64> id = AndroidMediaStore::mediaStoreIdFromCachePath(path);
    // The path has the form of this cache but yields no id; the remaining sources are not tried.
    if (!id) co_return std::nullopt;
    QCoro::Task<std::optional<QByteArray>> reading = AndroidMediaStore::readBytes(*id);
    co_return co_await reading;
  }
  if (AndroidFolderLibraryApi::isFolderCachePath(path)) {
    const std::optional<QString> key = AndroidFolderLibraryApi::folderKeyFromCachePath(path);
    if (!key) co_return std::nullopt;
    QCoro::Task<std::optional<QByteArray>> reading = AndroidFolderLibraryApi::readBytes(*key);
    co_return co_await reading;
  }
  if (ApplePhotoLibrary::isPhotoLibraryCachePath(path)) {
    const std::optional<QString> id = ApplePhotoLibrary::assetIdFromCachePath(path);
    if (!id) co_return std::nullopt;
    QCoro::Task<std::optional<QByteArray>> reading = ApplePhotoLibrary::readBytes(*id);
    co_return co_await reading;
  }
  co_return std::nullopt;
}

}  // namespace

PhotoByteCache& PhotoByteCache::instance() {
  static PhotoByteCache cache(readFromSource);
  return cache;
}

PhotoByteCache::PhotoByteCache(Source source, qint64 capBytes) : source_(std::move(source)), capBytes_(capBytes) {}

QCoro::Task<std::optional<QByteArray>> PhotoByteCache::fetch(QString path) {
  const auto held = entries_.constFind(path);
  if (held != entries_.cend()) {
    // Splicing moves the node without copying it, and the iterator in the hash stays valid.
    recency_.splice(recency_.end(), recency_, *held);
    co_return recency_.back().bytes;
  }
  QCoro::Task<std::optional<QByteArray>> reading = source_(path);
  std::optional<QByteArray> bytes = co_await reading;
  // A null answer is passed on unstored; an empty but present array is stored like any other.
  if (bytes) store(path, *bytes);
  co_return bytes;
}

void PhotoByteCache::store(const QString& path, const QByteArray& bytes) {
  const auto held = entries_.find(path);
  // An overlapping fetch of the same path may have stored it during the wait. Its entry goes
  // first, so the total counts the path once.
  if (held != entries_.end()) remove(*held);
  recency_.push_back({path, bytes});
  entries_.insert(path, std::prev(recency_.end()));
  // Added before trimming, so the new entry counts as well. With a cap of 100 and entries of 60
  // and 30, adding 40 makes 130; dropping the 60 leaves 70.
  heldBytes_ += bytes.size();
  while (heldBytes_ > capBytes_ && !recency_.empty()) remove(recency_.begin());
}

// Takes the iterator by value, since `store` passes the one held in the hash node that is removed
// here.
void PhotoByteCache::remove(std::list<Entry>::iterator entry) {
  heldBytes_ -= entry->bytes.size();
  entries_.remove(entry->path);
  // Last, because the size and the path above are read from this node.
  recency_.erase(entry);
}

bool isKnownCachePath(const QString& path) {
  return AndroidMediaStore::isMediaStoreCachePath(path) || AndroidFolderLibraryApi::isFolderCachePath(path) ||
         ApplePhotoLibrary::isPhotoLibraryCachePath(path);
}

QCoro::Task<std::optional<QByteArray>> fetchPhotoBytes(QString path) {
  return PhotoByteCache::instance().fetch(std::move(path));
}

}  // namespace tovrin::app
