// Decodes photos for the views off the UI thread and keeps them in the ImageCache.
//
// A view says which images it wants, most urgent first (the visible tiles, then those just
// beyond), each time what it shows changes; the loader decodes them on its own thread pool,
// a few at a time, stores each in the cache and announces it with `loaded`. What a view no
// longer wants (it scrolled away) is dropped from the queue before it is decoded; a decode
// already running still finishes and is cached. A key that failed to decode is remembered
// and never tried again in this process.
//
//   if (auto image = loader.image(key)) paint(*image); else if (!loader.hasFailed(key)) ...
//   loader.want(this, visibleKeys);
//
// The public interface is UI-thread only; `loaded` is emitted on the UI thread.
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <optional>

#include "widgets/review_grid/image_cache.h"

namespace tovrin::app {

class ImageLoader final : public QObject {
  Q_OBJECT

 public:
  // The process's loader over ImageCache::instance(); made at first use, never destroyed.
  static ImageLoader& instance();

  // `cache` must outlive the loader. `threads` decodes run at once (at least 1).
  explicit ImageLoader(ImageCache& cache, int threads = defaultThreadCount());
  ~ImageLoader() override;

  static int defaultThreadCount();

  ImageCache& cache() { return cache_; }
  // The decoded image when the cache holds it.
  std::optional<QImage> image(const ImageKey& key) { return cache_.find(key); }
  bool hasFailed(const ImageKey& key) const { return failed_.contains(key); }

  // Replaces what `requester` waits for. Keys already cached or failed are skipped. The
  // latest requester's keys go first. A requester that is destroyed is forgotten.
  void want(const QObject* requester, const QList<ImageKey>& keys);
  void forget(const QObject* requester) { want(requester, {}); }

  int queuedCount() const { return static_cast<int>(queue_.size()); }
  int runningCount() const { return static_cast<int>(running_.size()); }
  bool isIdle() const { return queue_.isEmpty() && running_.isEmpty(); }

 signals:
  // After the image of `key` was stored (ok) or its decode failed.
  void loaded(const ImageKey& key, bool ok);

 private:
  void rebuildQueue();
  void startNext();
  void finish(const ImageKey& key, const QImage& image);

  ImageCache& cache_;
  QThreadPool pool_;
  int threads_;
  QHash<const QObject*, QList<ImageKey>> wanted_;
  QList<const QObject*> requesters_;  // least recent first
  QList<ImageKey> queue_;             // what to decode next, first first
  QSet<ImageKey> running_;
  QSet<ImageKey> failed_;
};

}  // namespace tovrin::app
