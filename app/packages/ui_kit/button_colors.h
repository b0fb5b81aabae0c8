// The colours of the kit's buttons, by kind, tone and state: what the buttons paint, decided
// apart from their painting.
#pragma once

#include <QColor>
#include <optional>

#include "theme/color_scheme.h"

namespace tovrin::app {

// Filled (the strongest), tonal (a soft container), outlined and text (no container).
enum class ButtonKind { filled, tonal, outlined, text };

// The colour family a button takes: the theme's primary, its error colours (destructive
// actions), or one colour of the caller's (white content on it when filled).
struct ButtonTone {
  enum class Family { primary, error, custom } family = Family::primary;
  QColor custom;  // for Family::custom

  static ButtonTone primary() { return {}; }
  static ButtonTone error() { return {Family::error, {}}; }
  static ButtonTone of(const QColor& colour) { return {Family::custom, colour}; }
};

struct ButtonColors {
  QColor container;  // transparent for outlined and text buttons
  QColor content;    // label and icon
  QColor outline;    // transparent but for outlined buttons
};

ButtonColors buttonColors(ButtonKind kind, const ButtonTone& tone, bool enabled, const ColorScheme& scheme);

// The opacity of the content-coloured layer over a button that is hovered or pressed.
qreal stateLayerOpacity(bool hovered, bool pressed);

}  // namespace tovrin::app
