// The fixed colours of the photo views' marks and badges, the same in both themes.
#pragma once

#include <QColor>

namespace tovrin::app::card_colors {

inline QColor keepGreen() { return QColor(0x4C, 0xAF, 0x50); }
inline QColor redAccent() { return QColor(0xFF, 0x52, 0x52); }
inline QColor amber() { return QColor(0xFF, 0xC1, 0x07); }
inline QColor blueGrey() { return QColor(0x60, 0x7D, 0x8B); }
inline QColor disabledGrey() { return QColor(0x9E, 0x9E, 0x9E); }

}  // namespace tovrin::app::card_colors
