#include "widgets/swipe_card/card_display_image.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include "utils/background_pool.h"

namespace tovrin::app {

CardDisplayImage::CardDisplayImage(QObject* parent) : QObject(parent) {}

void CardDisplayImage::setSource(const QImage& source) {
  if (source.cacheKey() == source_.cacheKey()) return;
  source_ = source;
  if (source_.isNull()) display_ = QImage();
  rescale();
}

void CardDisplayImage::setTargetSize(QSize devicePixels) {
  if (devicePixels == target_) return;
  target_ = devicePixels;
  rescale();
}

void CardDisplayImage::rescale() {
  const quint64 generation = ++generation_;
  scaling_ = false;
  if (source_.isNull() || target_.isEmpty()) return;
  const QSize fitted = source_.size().scaled(target_, Qt::KeepAspectRatio);
  if (fitted.width() >= source_.width()) {
    display_ = source_;
    emit displayChanged();
    return;
  }
  scaling_ = true;
  auto scaled = QtConcurrent::run(&backgroundPool(), [source = source_, fitted] {
    return source.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  });
  // A watcher owned by this object rather than a continuation with this object as its
  // context: the card may go while the pool still scales, and a continuation whose context
  // is gone aborts in Qt's checked builds; the watcher just goes with its owner.
  auto* watcher = new QFutureWatcher<QImage>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
    watcher->deleteLater();
    if (generation != generation_) return;
    scaling_ = false;
    display_ = watcher->result();
    emit displayChanged();
  });
  watcher->setFuture(scaled);
}

}  // namespace tovrin::app
