/*
 * Maps a button's kind, tone and enabled state to container, content and outline colours. For an
 * enabled button, toneColors first resolves the tone to a set of colours and buttonColors then
 * picks from that set by kind. A disabled button skips the tone and uses faded onSurface instead.
 */
#include "packages/ui_kit/button_colors.h"

#include "theme/accent_text_colors.h"

namespace tovrin::app {

namespace {

// `strong` fills; `text` is the same colour as text on the page (content of the text and
// outlined buttons).
struct ToneColors {
  QColor strong, onStrong, soft, onSoft, text;
};

ToneColors toneColors(const ButtonTone& tone, const ColorScheme& scheme) {
  using R = ColorRole;
  switch (tone.family) {
    case ButtonTone::Family::error:
      return {scheme.color(R::error), scheme.color(R::onError), scheme.color(R::errorContainer),
              scheme.color(R::onErrorContainer), scheme.color(R::error)};
    case ButtonTone::Family::custom:
      // The scheme has no matching roles for a caller's colour, so the soft container is that
      // colour at 16% opacity with the full colour as content.
      return {tone.custom, Qt::white, withOpacity(tone.custom, 0.16), tone.custom, tone.custom};
    case ButtonTone::Family::primary:
      break;
  }
  // Only the primary family gets its text colour from primaryText; the others reuse their strong
  // colour.
  return {scheme.color(R::primary), scheme.color(R::onPrimary), scheme.color(R::secondaryContainer),
          scheme.color(R::onSecondaryContainer), primaryText(scheme)};
}

}  // namespace

ButtonColors buttonColors(ButtonKind kind, const ButtonTone& tone, bool enabled, const ColorScheme& scheme) {
  const QColor onSurface = scheme.color(ColorRole::onSurface);
  // Decided before the tone is looked at, so a disabled error button looks the same as a disabled
  // primary one of its kind.
  if (!enabled) {
    const bool hasContainer = kind == ButtonKind::filled || kind == ButtonKind::tonal;
    return {hasContainer ? withOpacity(onSurface, 0.12) : QColor(Qt::transparent), withOpacity(onSurface, 0.38),
            kind == ButtonKind::outlined ? withOpacity(onSurface, 0.12) : QColor(Qt::transparent)};
  }
  const ToneColors colours = toneColors(tone, scheme);
  switch (kind) {
    case ButtonKind::filled:
      return {colours.strong, colours.onStrong, Qt::transparent};
    case ButtonKind::tonal:
      return {colours.soft, colours.onSoft, Qt::transparent};
    case ButtonKind::outlined: {
      const bool primary = tone.family == ButtonTone::Family::primary;
      // Primary takes the neutral outline role, while error and custom tones draw the line in
      // their own colour.
      return {Qt::transparent, colours.text, primary ? scheme.color(ColorRole::outline) : colours.strong};
    }
    case ButtonKind::text:
      break;
  }
  return {Qt::transparent, colours.text, Qt::transparent};
}

qreal stateLayerOpacity(bool hovered, bool pressed) {
  // Pressed is tested first because a pressed button is usually hovered too; the opacities do not
  // add up.
  if (pressed) return 0.10;
  return hovered ? 0.08 : 0.0;
}

}  // namespace tovrin::app
