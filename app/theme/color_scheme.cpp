/*
 * Builds the two colour schemes over the generated role tables and turns a scheme into a palette
 * for Qt's own widgets. Each scheme is made on first use and keeps a reference to its table, not a
 * copy. The palette is built afresh on each call: first one pass over all colour groups, then the
 * disabled group on top.
 */
#include "theme/color_scheme.h"

#include "theme/accent_text_colors.h"

namespace tovrin::app {

namespace {

// Material's opacity of disabled content and of disabled containers.
constexpr qreal kDisabledContentOpacity = 0.38;
constexpr qreal kDisabledContainerOpacity = 0.12;

}  // namespace

// The reference stays valid until the process's statics are destroyed, so callers may hold it
// across theme changes; it keeps naming the light scheme.
const ColorScheme& ColorScheme::light() {
  static const ColorScheme scheme(Brightness::light, kLightColorRoles);
  return scheme;
}

const ColorScheme& ColorScheme::dark() {
  static const ColorScheme scheme(Brightness::dark, kDarkColorRoles);
  return scheme;
}

const ColorScheme& ColorScheme::of(Brightness brightness) { return brightness == Brightness::dark ? dark() : light(); }

QPalette ColorScheme::palette() const {
  using R = ColorRole;
  QPalette palette;
  // Writes the active, inactive and disabled groups alike, so a window that loses focus keeps its
  // colours.
  const auto set = [&palette](QPalette::ColorRole qtRole, const QColor& colour) {
    palette.setColor(QPalette::All, qtRole, colour);
  };
  set(QPalette::Window, color(R::surface));
  set(QPalette::WindowText, color(R::onSurface));
  set(QPalette::Base, color(R::surfaceContainerLowest));
  set(QPalette::AlternateBase, color(R::surfaceContainerLow));
  set(QPalette::Text, color(R::onSurface));
  set(QPalette::PlaceholderText, color(R::onSurfaceVariant));
  set(QPalette::Button, color(R::surfaceContainerLow));
  set(QPalette::ButtonText, color(R::onSurface));
  set(QPalette::BrightText, color(R::onError));
  set(QPalette::Highlight, color(R::primary));
  set(QPalette::HighlightedText, color(R::onPrimary));
  set(QPalette::Link, primaryText(*this));
  set(QPalette::LinkVisited, color(R::tertiary));
  set(QPalette::ToolTipBase, color(R::inverseSurface));
  set(QPalette::ToolTipText, color(R::onInverseSurface));
  set(QPalette::Light, color(R::surfaceBright));
  set(QPalette::Midlight, color(R::outlineVariant));
  set(QPalette::Mid, color(R::outline));
  set(QPalette::Dark, color(R::surfaceDim));
  set(QPalette::Shadow, color(R::shadow));

  // The disabled overrides must follow the calls above, which fill the disabled group too and
  // would overwrite them. An opaque onSurface comes out at alpha 0.38 here.
  const QColor disabledText = withOpacity(color(R::onSurface), kDisabledContentOpacity);
  for (QPalette::ColorRole qtRole : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                     QPalette::PlaceholderText, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Disabled, qtRole, disabledText);
  }
  // A disabled selection takes a faint onSurface tint in place of primary, to go with the dimmed
  // HighlightedText set in the loop.
  palette.setColor(QPalette::Disabled, QPalette::Highlight,
                   withOpacity(color(R::onSurface), kDisabledContainerOpacity));
  return palette;
}

}  // namespace tovrin::app
