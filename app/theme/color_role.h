// The colour roles of the application's themes: the Material 3 roles, one name per use
// ("the outline-variant colour" is ColorRole::outlineVariant). Widgets ask the current theme
// for a role (theme/theme.h) instead of naming colours.
#pragma once

#include <cstddef>

namespace tovrin::app {

// The order is the order of the generated tables (color_roles_table.cpp).
enum class ColorRole {
  primary,
  onPrimary,
  primaryContainer,
  onPrimaryContainer,
  primaryFixed,
  primaryFixedDim,
  onPrimaryFixed,
  onPrimaryFixedVariant,
  secondary,
  onSecondary,
  secondaryContainer,
  onSecondaryContainer,
  secondaryFixed,
  secondaryFixedDim,
  onSecondaryFixed,
  onSecondaryFixedVariant,
  tertiary,
  onTertiary,
  tertiaryContainer,
  onTertiaryContainer,
  tertiaryFixed,
  tertiaryFixedDim,
  onTertiaryFixed,
  onTertiaryFixedVariant,
  error,
  onError,
  errorContainer,
  onErrorContainer,
  surface,
  onSurface,
  surfaceDim,
  surfaceBright,
  surfaceContainerLowest,
  surfaceContainerLow,
  surfaceContainer,
  surfaceContainerHigh,
  surfaceContainerHighest,
  surfaceVariant,
  onSurfaceVariant,
  background,
  onBackground,
  outline,
  outlineVariant,
  shadow,
  scrim,
  inverseSurface,
  onInverseSurface,
  inversePrimary,
  surfaceTint,
};

inline constexpr std::size_t kColorRoleCount = static_cast<std::size_t>(ColorRole::surfaceTint) + 1;

}  // namespace tovrin::app
