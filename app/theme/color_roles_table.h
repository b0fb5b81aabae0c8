// The colours of every role in the light and the dark theme, as 32-bit ARGB values indexed by
// ColorRole. The tables are generated once by tools/theme/generate_color_roles.sh and
// committed; the build compiles them as they stand.
#pragma once

#include <QRgb>
#include <array>

#include "theme/color_role.h"

namespace tovrin::app {

using ColorRoleTable = std::array<QRgb, kColorRoleCount>;

extern const ColorRoleTable kLightColorRoles;
extern const ColorRoleTable kDarkColorRoles;

}  // namespace tovrin::app
