// Where a coach mark's callout stands beside its highlighted control: a pure function of the
// window's size and the highlighted rectangle, so that it is tested apart from any widget.
#pragma once

#include <QRectF>
#include <QSizeF>

namespace tovrin::app {

// The highlight around a control: its box grown by this much on every side.
inline constexpr qreal kCoachMarkHoleMargin = 6;

struct CalloutPlacement {
  // Which edge of the callout `y` fixes: its top (the callout hangs below that line) or its
  // bottom (it stands above it). Its height follows from its width and texts.
  enum class Edge { top, bottom };

  qreal left = 0;
  qreal width = 0;
  Edge edge = Edge::top;
  qreal y = 0;

  bool operator==(const CalloutPlacement&) const = default;
};

// In a window of `window` size with the highlight `hole` (window coordinates, bottom = top +
// height): width min(W - 24, 300); left edge the hole's, clamped to [12, max(W - width - 12,
// 12)]; below the hole (top 12 under it) when its bottom + 150 < H, else above it (bottom 12
// over it) when its top - 150 > 0, else inside it: bottom 12 over the hole's bottom but at
// least 12 over the window's bottom.
CalloutPlacement placeCallout(QSizeF window, const QRectF& hole);

}  // namespace tovrin::app
