// Text colours outside the generated colour roles, each chosen to read at 4.5:1 or more on what
// it sits on: the brand blue of links and text buttons, the suggested keeper's amber on the
// white pill of its badge (the same in both themes), and the warning orange on the page's
// surfaces (one per theme). Header only; any thread.
#pragma once

#include <QColor>

#include "theme/color_scheme.h"

namespace tovrin::app {

// The brand blue for text: links, text and outlined buttons, the current tab. The light
// theme's primary (the brand colour, kept for fills, indicators and icons) reads at only
// 3.5 to 4.5:1 on the light surfaces, so text takes its darker tone 40 of the same palette;
// the dark theme's primary reads as it is.
inline QColor primaryText(const ColorScheme& scheme) {
  return scheme.isDark() ? scheme.color(ColorRole::primary) : QColor(0x1A, 0x65, 0x85);
}

// The colour text written in `role` takes: the role's own, but the text tone for primary.
inline QColor textColor(ColorRole role, const ColorScheme& scheme) {
  return role == ColorRole::primary ? primaryText(scheme) : scheme.color(role);
}

// On white.
inline QColor keeperBadgeText() { return QColor(0x8A, 0x5A, 0x00); }

// On the surface and the low surface containers of `brightness`.
inline QColor warningText(Brightness brightness) {
  return brightness == Brightness::dark ? QColor(0xFF, 0xB7, 0x4D) : QColor(0xA8, 0x43, 0x00);
}

}  // namespace tovrin::app
