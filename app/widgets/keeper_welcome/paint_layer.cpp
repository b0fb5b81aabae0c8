#include "widgets/keeper_welcome/paint_layer.h"

#include <QImage>
#include <QPaintEngine>
#include <cmath>

#include "widgets/keeper_welcome/gaussian_blur.h"

namespace tovrin::app::keeper_scene {
namespace {

void paintDirectly(QPainter& target, const LayerEffects& effects, const PaintContents& contents) {
  target.save();
  target.setOpacity(target.opacity() * effects.opacity);
  if (effects.clip) target.setClipPath(*effects.clip, Qt::IntersectClip);
  contents(target);
  target.restore();
}

// Keeps only the part of `layer` under `path`, with anti-aliased edges, by erasing what lies
// outside it: DestinationOut with the path's complement, whose partial coverage at the edge
// leaves each pixel scaled by the path's own coverage. Pixels well inside are not touched.
void maskWith(QImage& layer, const QPainterPath& path, const QTransform& toLayer) {
  QPainterPath outside;
  outside.setFillRule(Qt::OddEvenFill);
  outside.addRect(toLayer.inverted().mapRect(QRectF(layer.rect())).adjusted(-1, -1, 1, 1));
  outside.addPath(path);
  QPainter painter(&layer);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setTransform(toLayer);
  painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
  painter.fillPath(outside, Qt::black);
}

// The painter's mapping from its current coordinates to device pixels (its view transform
// holds the device's pixel ratio), leaving out where the device places them: a widget painted
// into its window's buffer is offset there by the painter itself.
QTransform toPixels(const QPainter& target) { return target.combinedTransform(); }

}  // namespace

void paintInLayer(QPainter& target, const QRectF& bounds, const LayerEffects& effects, const PaintContents& contents) {
  if (target.paintEngine() == nullptr || target.paintEngine()->type() != QPaintEngine::Raster) {
    paintDirectly(target, effects, contents);
    return;
  }
  const QTransform toDevice = toPixels(target);
  // A blur in the painter's units becomes one in device pixels by the transform's scale.
  const double blurPixels = effects.blurSigma * std::sqrt(std::abs(toDevice.determinant()));
  const QRect area = toDevice.mapRect(bounds).toAlignedRect();
  if (area.isEmpty()) return;

  QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  const QTransform toLayer = toDevice * QTransform::fromTranslate(-area.x(), -area.y());
  {
    QPainter painter(&layer);
    painter.setRenderHints(target.renderHints());
    painter.setTransform(toLayer);
    contents(painter);
  }
  gaussianBlur(layer, blurPixels);
  if (effects.clip) maskWith(layer, *effects.clip, toLayer);

  // Drawn back pixel for pixel: the world transform undoes the device's pixel ratio (the
  // painter adds the device's own offset).
  const qreal ratio = target.device()->devicePixelRatio();
  target.save();
  target.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  target.setOpacity(target.opacity() * effects.opacity);
  target.drawImage(area.topLeft(), layer);
  target.restore();
}

}  // namespace tovrin::app::keeper_scene
