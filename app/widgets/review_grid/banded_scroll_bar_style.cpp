#include "widgets/review_grid/banded_scroll_bar_style.h"

#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

#include "theme/app_style.h"
#include "widgets/review_grid/banded_paint.h"

namespace tovrin::app {

namespace {

// Whether every point of the painter's whole-number coordinates falls on a device pixel's
// corner (a whole-number scale and shift), so that bands copied there land on whole rows.
bool onWholeDevicePixels(const QPainter& painter) {
  const QTransform t = painter.deviceTransform();
  const auto whole = [](qreal value) { return value == std::round(value); };
  return t.type() <= QTransform::TxScale && t.m11() == t.m22() && t.m11() >= 1 && whole(t.m11()) && whole(t.dx()) &&
         whole(t.dy());
}

}  // namespace

BandedScrollBarStyle::BandedScrollBarStyle(QObject* parent) : QProxyStyle(new AppStyle) { setParent(parent); }

void BandedScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const {
  if (control != CC_ScrollBar || !option || !painter || option->rect.isEmpty() || !onWholeDevicePixels(*painter)) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  // Each band is painted whole into an image of its own rows and copied, instead of clipping
  // the painter: the style sets clips of its own and shades the groove differently under a
  // clip. Painted on a transparent image and copied over, a band leaves the pixels a direct
  // paint leaves.
  const qreal ratio = painter->deviceTransform().m22();
  const QRect whole = option->rect;
  const int rows = std::max(1, int(kPaintBandRows / ratio));
  for (int top = whole.top(); top <= whole.bottom(); top += rows) {
    const QRect band(whole.left(), top, whole.width(), std::min(rows, whole.bottom() + 1 - top));
    QImage image(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
      QPainter bandPainter(&image);
      bandPainter.setRenderHints(painter->renderHints());
      bandPainter.translate(-band.topLeft());
      QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
    }
    painter->drawImage(band.topLeft(), image);
  }
}

}  // namespace tovrin::app
