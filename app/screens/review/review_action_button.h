// The review's adaptive action buttons: from 480 px of window width a kit button with its
// icon and label, narrower an icon button with the label as its tooltip. The accept-all
// action and the bottom bars make theirs here.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <optional>

#include "packages/ui_kit/button_colors.h"
#include "packages/ui_kit/icon_button.h"
#include "theme/color_role.h"

namespace tovrin::app {

struct ReviewActionLook {
  QString iconName;
  QString text;
  QString objectName;
  ButtonKind wideKind = ButtonKind::text;
  IconButton::Style narrowStyle = IconButton::Style::standard;
  // A colour role in place of the kind's own (the red of a delete, the muted text colour).
  std::optional<ColorRole> accent;
  int iconSize = 0;  // 0: the button's own size
};

// A new button for `look`, wide or narrow; the caller owns it. Its colours follow the theme.
QAbstractButton* makeReviewActionButton(const ReviewActionLook& look, bool narrow);

// True below the width at which the review's actions turn into icon buttons.
bool isNarrowReviewWindow(int windowWidth);

}  // namespace tovrin::app
