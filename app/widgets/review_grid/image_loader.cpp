/*
 * Turns the image lists of the views into one decode queue and runs it on a thread pool. want()
 * rebuilds the queue, startNext() hands keys to workers, and each worker posts its image back to
 * finish(), which records the result and starts the next key. Workers touch neither the queue nor
 * the key sets, so these need no lock.
 */
#include "widgets/review_grid/image_loader.h"

#include <QThread>
#include <algorithm>

#include "widgets/review_grid/image_decoding.h"

namespace tovrin::app {

ImageLoader& ImageLoader::instance() {
  static ImageLoader* loader = new ImageLoader(ImageCache::instance());
  return *loader;
}

int ImageLoader::defaultThreadCount() { return std::max(2, QThread::idealThreadCount() / 2); }

ImageLoader::ImageLoader(ImageCache& cache, int threads) : cache_(cache), threads_(std::max(1, threads)) {
  pool_.setMaxThreadCount(threads_);
}

ImageLoader::~ImageLoader() {
  queue_.clear();
  // The running lambdas use `this`, so they must end before the members go.
  pool_.waitForDone();
}

void ImageLoader::want(const QObject* requester, const QList<ImageKey>& keys) {
  const bool known = wanted_.contains(requester);
  requesters_.removeOne(requester);
  if (keys.isEmpty()) {
    wanted_.remove(requester);
  } else {
    wanted_.insert(requester, keys);
    requesters_.append(requester);
    if (!known) {
      connect(requester, &QObject::destroyed, this, [this, requester] { forget(requester); });
    }
  }
  rebuildQueue();
  startNext();
}

void ImageLoader::rebuildQueue() {
  queue_.clear();
  QSet<ImageKey> queued;
  // Walked backwards because want() appends the latest requester last.
  for (auto requester = requesters_.crbegin(); requester != requesters_.crend(); ++requester) {
    for (const ImageKey& key : wanted_.value(*requester)) {
      if (queued.contains(key) || running_.contains(key) || failed_.contains(key) || cache_.holds(key)) continue;
      queued.insert(key);
      queue_.append(key);
    }
  }
}

void ImageLoader::startNext() {
  // A key leaves running_ in finish(), so a decoded image still waiting to be stored counts
  // against the limit.
  while (running_.size() < threads_ && !queue_.isEmpty()) {
    const ImageKey key = queue_.takeFirst();
    if (cache_.holds(key)) continue;
    running_.insert(key);
    pool_.start([this, key] {
      const QImage image = decodeImageFile(key.path, key.width);
      QMetaObject::invokeMethod(
          this, [this, key, image] { finish(key, image); }, Qt::QueuedConnection);
    });
  }
}

void ImageLoader::finish(const ImageKey& key, const QImage& image) {
  running_.remove(key);
  const bool ok = !image.isNull();
  if (ok) {
    cache_.insert(key, image);
  } else {
    failed_.insert(key);
  }
  startNext();
  emit loaded(key, ok);
}

}  // namespace tovrin::app
