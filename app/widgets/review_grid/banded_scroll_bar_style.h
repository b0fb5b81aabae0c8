// The application's style for one scroll bar, painting it a band of rows at a time
// (banded_paint.h): a scroll bar is repainted whole at every scroll step, and its full-height
// groove, gradients and lines were each one fill over hundreds of rows that the raster engine
// handed to other threads while the UI thread waited. Everything else is the style's own.
// UI thread.
#pragma once

#include <QProxyStyle>

namespace tovrin::app {

class BandedScrollBarStyle final : public QProxyStyle {
 public:
  // Over a new instance of the application's style (AppStyle); `parent` owns it (give it the
  // scroll bar it is set on: QWidget::setStyle does not take ownership).
  explicit BandedScrollBarStyle(QObject* parent);

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
};

}  // namespace tovrin::app
