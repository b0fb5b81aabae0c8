/*
 * Photographs the visible windows, leaving out tooltips and popups, and hands each picture to an
 * overlay that its window owns.
 */
#include "theme/theme_cross_fade.h"

#include <QApplication>
#include <QWidget>

#include "theme/fade_overlay.h"
#include "theme/motion_preference.h"

namespace tovrin::app {

void crossFadeOpenWindows(int durationMs) {
  if (!MotionPreference::instance().animationsEnabled()) return;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || window->windowType() == Qt::ToolTip || window->windowType() == Qt::Popup) continue;
    // The picture includes a fade still running from an earlier change, so quick switches continue
    // from what is on screen.
    FadeOverlay::fadeOut(window, window->grab(), durationMs);
  }
}

}  // namespace tovrin::app
