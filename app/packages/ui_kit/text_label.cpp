/*
 * Sets the font once from the type style, and writes the role's colour into the palette at
 * construction, on a role change and on a theme change.
 */
#include "packages/ui_kit/text_label.h"

#include "theme/accent_text_colors.h"
#include "theme/theme.h"

namespace tovrin::app {

TextLabel::TextLabel(const QString& text, TextStyle style, ColorRole role, QWidget* parent)
    : QLabel(text, parent), role_(role) {
  setFont(textFont(style));
  applyColor();
  connect(&Theme::instance(), &Theme::changed, this, &TextLabel::applyColor);
}

void TextLabel::setColorRole(ColorRole role) {
  role_ = role;
  applyColor();
}

void TextLabel::applyColor() {
  // Edits a copy of the current palette, so its other colours stay.
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, textColor(role_, Theme::instance().colors()));
  setPalette(colours);
}

}  // namespace tovrin::app
