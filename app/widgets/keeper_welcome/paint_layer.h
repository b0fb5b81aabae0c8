// Offscreen layers for what QPainter cannot do directly: group opacity, clips with
// anti-aliased edges (the raster engine clips without anti-aliasing) and a blur of what was
// painted. UI thread or any thread that owns the painter.
#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <functional>
#include <optional>

namespace tovrin::app::keeper_scene {

struct LayerEffects {
  double opacity = 1;                // the whole layer is drawn at this opacity
  std::optional<QPainterPath> clip;  // only what lies inside is kept, with soft edges
  double blurSigma = 0;              // Gaussian blur, in the painter's current units
};

using PaintContents = std::function<void(QPainter& painter)>;

// Calls `contents` with a painter whose coordinates are those of `target`, then draws what it
// painted onto `target` with `effects`. `bounds` (in the painter's current coordinates) is
// the area kept; contents outside it are lost, so a blurred layer needs room for the blur.
//
// On raster targets (images, widgets) the layer is an image covering `bounds` at device
// resolution, so keep `bounds` to what can show. Other targets (vector output such as SVG) get the contents painted
// directly, clipped by a clip path and at the opacity, without a blur.
void paintInLayer(QPainter& target, const QRectF& bounds, const LayerEffects& effects, const PaintContents& contents);

}  // namespace tovrin::app::keeper_scene
