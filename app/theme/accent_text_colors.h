// Text colours outside the generated colour roles, each chosen to read at 4.5:1 or more on what
// it sits on: the suggested keeper's amber on the white pill of its badge (the same in both
// themes), and the warning orange on the page's surfaces (one per theme). Header only; any
// thread.
#pragma once

#include <QColor>

#include "theme/color_scheme.h"

namespace tovrin::app {

// On white.
inline QColor keeperBadgeText() { return QColor(0x8A, 0x5A, 0x00); }

// On the surface and the low surface containers of `brightness`.
inline QColor warningText(Brightness brightness) {
  return brightness == Brightness::dark ? QColor(0xFF, 0xB7, 0x4D) : QColor(0xA8, 0x43, 0x00);
}

}  // namespace tovrin::app
