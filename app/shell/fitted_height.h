// The height a widget wants at a given width: its height for that width when its layout
// wraps, else its size hint's; never below its minimum height.
#pragma once

#include <QWidget>
#include <algorithm>

namespace tovrin::app {

inline int fittedHeight(const QWidget& widget, int width) {
  const int wanted = widget.hasHeightForWidth() ? widget.heightForWidth(width) : widget.sizeHint().height();
  return std::max(wanted, widget.minimumHeight());
}

}  // namespace tovrin::app
