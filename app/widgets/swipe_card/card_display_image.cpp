#include "widgets/swipe_card/card_display_image.h"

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
  scaled.then(this, [this, generation](const QImage& image) {
    if (generation != generation_) return;
    scaling_ = false;
    display_ = image;
    emit displayChanged();
  });
}

}  // namespace tovrin::app
