// One theme's colours: the colour of every role, light or dark, and the widget palette made
// from them. The two schemes are constants of the process.
#pragma once

#include <QColor>
#include <QPalette>

#include "theme/color_role.h"
#include "theme/color_roles_table.h"

namespace tovrin::app {

enum class Brightness { light, dark };

// `colour` with its alpha multiplied by `opacity` (Material's disabled and state layers).
inline QColor withOpacity(QColor colour, qreal opacity) {
  colour.setAlphaF(colour.alphaF() * opacity);
  return colour;
}

class ColorScheme final {
 public:
  static const ColorScheme& light();
  static const ColorScheme& dark();
  static const ColorScheme& of(Brightness brightness);

  Brightness brightness() const { return brightness_; }
  bool isDark() const { return brightness_ == Brightness::dark; }
  QColor color(ColorRole role) const { return QColor::fromRgba(roles_[static_cast<std::size_t>(role)]); }

  // The palette for Qt's own widgets: window and text from the surface roles, selection and
  // links from primary, tooltips from the inverse surface, disabled text dimmed.
  QPalette palette() const;

 private:
  ColorScheme(Brightness brightness, const ColorRoleTable& roles) : brightness_(brightness), roles_(roles) {}

  Brightness brightness_;
  const ColorRoleTable& roles_;
};

}  // namespace tovrin::app
