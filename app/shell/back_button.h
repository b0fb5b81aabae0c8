// The back arrow of a pushed page's title bar, objectName "nav.back": a click leaves the page
// it stands in, which answers none. Drawn from the icon font like the kit's other icon
// buttons, so it takes the theme's colours.
#pragma once

#include "packages/ui_kit/icon_button.h"

namespace tovrin::app {

class BackButton final : public IconButton {
  Q_OBJECT

 public:
  explicit BackButton(QWidget* parent = nullptr);
};

}  // namespace tovrin::app
