/*
 * Decodes thumbnails on workers and caches them by path. A first request queues the path and
 * returns a null image; when the decode ends, the result is stored, ready is emitted and the next
 * waiting path starts. Cache, queue and counter are touched only outside the worker, so they need
 * no lock.
 */
#include "screens/commit/commit_thumbnails.h"

#include <QImageReader>
#include <QPointer>

#include "utils/detached_task.h"
#include "utils/worker_task.h"

namespace tovrin::app {

namespace {

QCoro::Task<> decodeInto(QPointer<CommitThumbnails> thumbnails, QString path,
                         std::function<void(CommitThumbnails&, const QString&, QImage)> done) {
  QCoro::Task<QImage> decoding = onWorker([path] { return CommitThumbnails::decode(path); });
  QImage image = co_await decoding;
  // The cache may have been destroyed during the decode; the picture is then dropped.
  if (thumbnails) done(*thumbnails, path, std::move(image));
}

}  // namespace

QImage CommitThumbnails::decode(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && size.width() > kDecodeWidth) {
    // A 4000 x 3000 file is read at 96 x 72. The lower bound keeps a very wide picture at least
    // one pixel high.
    reader.setScaledSize(QSize(kDecodeWidth, qMax(1, size.height() * kDecodeWidth / size.width())));
  }
  QImage image = reader.read();
  // Still needed after the scaled read: the size may have been unknown, or the automatic rotation
  // may have turned a 96 x 128 picture into 128 x 96.
  if (!image.isNull() && image.width() > kDecodeWidth)
    image = image.scaledToWidth(kDecodeWidth, Qt::SmoothTransformation);
  return image;
}

QImage CommitThumbnails::image(const QString& path) {
  const auto found = images_.constFind(path);
  if (found != images_.cend()) return *found;
  if (!asked_.contains(path)) {
    // Paths are never taken out again, so a failed file is not retried.
    asked_.insert(path);
    waiting_.push_front(path);
    startNext();
  }
  return {};
}

void CommitThumbnails::startNext() {
  while (running_ < kInFlight && !waiting_.empty()) {
    const QString path = waiting_.front();
    waiting_.pop_front();
    ++running_;
    detach(decodeInto(this, path, [](CommitThumbnails& self, const QString& decoded, QImage image) {
      // Frees the slot first, so that startNext below can fill it.
      --self.running_;
      if (image.isNull()) {
        self.failed_.insert(decoded);
      } else {
        self.images_.insert(decoded, std::move(image));
      }
      emit self.ready(decoded);
      self.startNext();
    }));
  }
}

}  // namespace tovrin::app
