// A bar raised over the content it stands on (a bottom action bar, a selection bar): a
// surface-coloured strip with a soft shadow cast upward along its top edge. Lay its controls
// out with a layout on the bar; its margins keep them clear of the shadow. A change of its
// colour (another theme or role) blends over 200 ms, fast out and slow in (at once while
// animations are off). UI thread only.
#pragma once

#include <QWidget>

#include "theme/color_role.h"

namespace tovrin::app {

class AnimatedValue;

class ElevatedBar final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kElevation = 8;
  static constexpr int kColorChangeMs = 200;

  explicit ElevatedBar(QWidget* parent = nullptr, ColorRole container = ColorRole::surface);

  void setContainerRole(ColorRole role);
  ColorRole containerRole() const { return container_; }
  // The height of the shadow strip at the top.
  static int shadowHeight();
  // The colour it paints now, heading for its role's colour in the current theme (for tests
  // that step the clock).
  AnimatedValue& color() const { return *color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void followContainer();

  ColorRole container_;
  AnimatedValue* color_;
};

}  // namespace tovrin::app
