/*
 * Turns one look into either a labelled button or an icon button, then gives both the same object
 * name and accessible name, so callers and screen readers need not know which was built. An accent
 * is stored as a colour role and resolved again on each theme change.
 */
#include "screens/review/review_action_button.h"

#include "packages/ui_kit/kit_button.h"
#include "theme/breakpoints.h"
#include "theme/theme.h"

namespace tovrin::app {

namespace {

// Applies the accent now and again on every theme change.
template <typename Apply>
void followAccent(QAbstractButton* button, Apply apply) {
  apply();
  // The button is the connection's context, so the connection ends with it and the captured
  // pointer is not used afterwards.
  QObject::connect(&Theme::instance(), &Theme::changed, button, apply);
}

QAbstractButton* wideButton(const ReviewActionLook& look) {
  auto* button = new KitButton(look.wideKind, look.text);
  button->setIconName(look.iconName);
  if (look.accent) {
    // Copied out because the lambda outlives this call, while `look` is only a reference to the
    // caller's object.
    const ColorRole role = *look.accent;
    followAccent(button, [button, role] {
      button->setTone(role == ColorRole::error ? ButtonTone::error() : ButtonTone::of(Theme::instance().color(role)));
    });
  }
  return button;
}

QAbstractButton* narrowButton(const ReviewActionLook& look) {
  auto* button = new IconButton(look.iconName, look.text);
  button->setStyle(look.narrowStyle);
  if (look.iconSize > 0) button->setSizes(IconButton::kSize, look.iconSize);
  if (look.accent) {
    const ColorRole role = *look.accent;
    followAccent(button, [button, role] { button->setColor(Theme::instance().color(role)); });
  }
  return button;
}

}  // namespace

QAbstractButton* makeReviewActionButton(const ReviewActionLook& look, bool narrow) {
  QAbstractButton* button = narrow ? narrowButton(look) : wideButton(look);
  button->setObjectName(look.objectName);
  button->setAccessibleName(look.text);
  return button;
}

bool isNarrowReviewWindow(int windowWidth) { return windowWidth < kBreakpointCompactWidth; }

}  // namespace tovrin::app
