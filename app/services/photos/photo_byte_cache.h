// The bytes of recently shown library photos, held in memory so that a photo shown again
// costs no channel call: a least-recently-used map from a photo's cache path to its bytes,
// bounded by a byte total.
//
//   QCoro::Task<std::optional<QByteArray>> fetching = fetchPhotoBytes(path);
//
// Only paths of the photo caches can be fetched (`isKnownCachePath`): the Photos-library
// export cache and the Android caches. Others answer null.
//
// UI thread only. Errors of a source read reach the caller and store nothing; a source that
// answers null is not stored either, so the next request asks again.
#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <list>
#include <optional>

namespace tovrin::app {

class PhotoByteCache {
 public:
  // The process's cap: 150 MiB.
  static constexpr qint64 kCapBytes = 157'286'400;

  // Reads a photo's bytes from where it came from; null when there are none.
  using Source = std::function<QCoro::Task<std::optional<QByteArray>>(QString path)>;

  // The process's cache over the photo sources.
  static PhotoByteCache& instance();

  explicit PhotoByteCache(Source source, qint64 capBytes = kCapBytes);
  PhotoByteCache(const PhotoByteCache&) = delete;
  PhotoByteCache& operator=(const PhotoByteCache&) = delete;

  // The held bytes of `path` (now the most recent), else those the source reads, stored.
  // A photo larger than the cap is answered but leaves the cache empty.
  QCoro::Task<std::optional<QByteArray>> fetch(QString path);

  qint64 heldBytes() const { return heldBytes_; }
  qsizetype size() const { return static_cast<qsizetype>(recency_.size()); }
  bool holds(const QString& path) const { return entries_.contains(path); }

 private:
  struct Entry {
    QString path;
    QByteArray bytes;
  };
  void store(const QString& path, const QByteArray& bytes);
  void remove(std::list<Entry>::iterator entry);

  Source source_;
  qint64 capBytes_;
  qint64 heldBytes_ = 0;
  std::list<Entry> recency_;  // least recently used first
  QHash<QString, std::list<Entry>::iterator> entries_;
};

// True for a path of the Android media-store cache, an Android folder cache or the
// Photos-library export cache.
bool isKnownCachePath(const QString& path);

// The process's PhotoByteCache::fetch.
QCoro::Task<std::optional<QByteArray>> fetchPhotoBytes(QString path);

}  // namespace tovrin::app
