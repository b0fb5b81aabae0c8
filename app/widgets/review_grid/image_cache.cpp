/*
 * Pairs a list in order of use with a hash of iterators into it, so finding, promoting and
 * evicting need no walk; heldBytes_ follows the sum of the listed images' sizes.
 */
#include "widgets/review_grid/image_cache.h"

namespace tovrin::app {

ImageCache& ImageCache::instance() {
  static ImageCache* cache = new ImageCache();
  return *cache;
}

std::optional<QImage> ImageCache::find(const ImageKey& key) {
  const auto found = entries_.constFind(key);
  if (found == entries_.cend()) return std::nullopt;
  // splice relinks the node in place, so the iterator stored in entries_ stays valid.
  recency_.splice(recency_.end(), recency_, *found);
  return (*found)->image;
}

void ImageCache::insert(const ImageKey& key, const QImage& image) {
  const auto present = entries_.constFind(key);
  // The old image goes first, so its bytes are not counted twice.
  if (present != entries_.cend()) evict(*present);
  const qint64 bytes = image.sizeInBytes();
  if (bytes > capBytes_) return;
  while (!recency_.empty() && heldBytes_ + bytes > capBytes_) evict(recency_.begin());
  recency_.push_back({key, image});
  entries_.insert(key, std::prev(recency_.end()));
  heldBytes_ += bytes;
}

void ImageCache::clear() {
  recency_.clear();
  entries_.clear();
  heldBytes_ = 0;
}

void ImageCache::evict(std::list<Entry>::iterator entry) {
  heldBytes_ -= entry->image.sizeInBytes();
  // Must precede the erase, which destroys the key.
  entries_.remove(entry->key);
  recency_.erase(entry);
}

}  // namespace tovrin::app
