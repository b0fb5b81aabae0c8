// The decoded photos the review keeps in memory: one least-recently-used map from an image
// key (a path and the width it was decoded at) to its QImage, bounded by the images' bytes.
// Cards (320 px), ratio measurement (the same 320 px images) and the large view's
// placeholders (480 px) share it, so one decode serves them all.
//
// UI thread only. Images handed out are implicitly shared: evicting an entry never pulls
// pixels from under a painter that holds a copy.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <list>
#include <optional>

namespace tovrin::app {

struct ImageKey {
  QString path;
  int width = 0;  // 0: full size

  bool operator==(const ImageKey&) const = default;
};

inline size_t qHash(const ImageKey& key, size_t seed = 0) { return qHashMulti(seed, key.path, key.width); }

class ImageCache {
 public:
  // The process's bound: 256 MiB of decoded pixels.
  static constexpr qint64 kCapBytes = qint64(256) << 20;

  explicit ImageCache(qint64 capBytes = kCapBytes) : capBytes_(capBytes) {}
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The process's cache; made at first use, never destroyed.
  static ImageCache& instance();

  // The held image (now the most recent), or none.
  std::optional<QImage> find(const ImageKey& key);
  bool holds(const ImageKey& key) const { return entries_.contains(key); }
  // Stores `image`, evicting the least recently used until the total fits the cap. An image
  // larger than the cap is not kept.
  void insert(const ImageKey& key, const QImage& image);
  void clear();

  qint64 heldBytes() const { return heldBytes_; }
  qint64 capBytes() const { return capBytes_; }

 private:
  struct Entry {
    ImageKey key;
    QImage image;
  };
  void evict(std::list<Entry>::iterator entry);

  qint64 capBytes_;
  qint64 heldBytes_ = 0;
  std::list<Entry> recency_;  // least recently used first
  QHash<ImageKey, std::list<Entry>::iterator> entries_;
};

}  // namespace tovrin::app
