// The picture the swipe card paints at zoom 1: the photo's image (the full photo, or its
// thumbnail while that loads) scaled on a worker thread to the device pixels the card shows
// it at, so that a frame of a drag or a flight draws a small image instead of a 24-megapixel
// one. The full-resolution source stays at hand for painting while zoomed.
//
// A new source or a new size starts a new scaling; a result that arrives for an older one is
// dropped. A source no larger than the target needs no scaling and is its own display image.
//
// UI thread only.
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

namespace tovrin::app {

class CardDisplayImage final : public QObject {
  Q_OBJECT

 public:
  explicit CardDisplayImage(QObject* parent = nullptr);

  // The image the photo shows now (null: nothing yet).
  void setSource(const QImage& source);
  // The device pixels the photo is fitted into at zoom 1.
  void setTargetSize(QSize devicePixels);

  const QImage& source() const { return source_; }
  // The source scaled to fit the target. While a scaling runs, the previous display image
  // stands in (of the old size, or of the earlier source such as the thumbnail); null when
  // there is no source.
  const QImage& display() const { return display_; }
  bool isScaling() const { return scaling_; }

 signals:
  // A new display image is ready.
  void displayChanged();

 private:
  void rescale();

  QImage source_;
  QSize target_;
  QImage display_;
  quint64 generation_ = 0;
  bool scaling_ = false;
};

}  // namespace tovrin::app
