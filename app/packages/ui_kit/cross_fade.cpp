/*
 * Switches pages at once and fades out a picture of the old page.
 */
#include "packages/ui_kit/cross_fade.h"

#include "theme/fade_overlay.h"
#include "theme/motion_preference.h"

namespace tovrin::app {

CrossFade::CrossFade(QWidget* parent) : QStackedWidget(parent) {}

void CrossFade::fadeTo(QWidget* page) {
  if (!page || page == currentWidget() || indexOf(page) < 0) return;
  const int duration = MotionPreference::instance().duration(kDurationMs);
  // Must be taken before the switch, while the old page still shows; stays empty when nothing
  // would be seen fading.
  const QPixmap before = duration > 0 && isVisible() ? grab() : QPixmap();
  setCurrentWidget(page);
  FadeOverlay::fadeOut(this, before, duration);
}

void CrossFade::fadeToIndex(int index) { fadeTo(widget(index)); }

}  // namespace tovrin::app
