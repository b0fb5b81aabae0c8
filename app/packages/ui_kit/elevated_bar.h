// A bar raised over the content it stands on (a bottom action bar, a selection bar): a
// surface-coloured strip with a soft shadow cast upward along its top edge. Lay its controls
// out with a layout on the bar; its margins keep them clear of the shadow.
#pragma once

#include <QWidget>

#include "theme/color_role.h"

namespace tovrin::app {

class ElevatedBar final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kElevation = 8;

  explicit ElevatedBar(QWidget* parent = nullptr, ColorRole container = ColorRole::surface);

  void setContainerRole(ColorRole role);
  ColorRole containerRole() const { return container_; }
  // The height of the shadow strip at the top.
  static int shadowHeight();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColorRole container_;
};

}  // namespace tovrin::app
