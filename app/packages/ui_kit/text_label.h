// A label in one of the type scale's styles and one of the theme's colour roles, which keeps
// its colour when the theme changes.
//
//   auto* note = new TextLabel(text, TextStyle::bodySmall, ColorRole::onSurfaceVariant, this);
#pragma once

#include <QLabel>

#include "theme/color_role.h"
#include "theme/type_scale.h"

namespace tovrin::app {

class TextLabel final : public QLabel {
  Q_OBJECT

 public:
  TextLabel(const QString& text, TextStyle style, ColorRole role = ColorRole::onSurface, QWidget* parent = nullptr);

  void setColorRole(ColorRole role);
  ColorRole colorRole() const { return role_; }

 private:
  void applyColor();

  ColorRole role_;
};

}  // namespace tovrin::app
