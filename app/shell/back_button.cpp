/*
 * Labels the arrow from the catalogue and looks for the navigator at each click, so the button can
 * be built before its page is pushed; outside a navigator a click does nothing.
 */
#include "shell/back_button.h"

#include "shell/navigator.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

BackButton::BackButton(QWidget* parent)
    : IconButton(QStringLiteral("arrow_back"), catalogueText(currentLocalizations().catalogue()->navigationBack()),
                 parent) {
  setObjectName(QStringLiteral("nav.back"));
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (Navigator* navigator = Navigator::of(this)) navigator->close(this);
  });
}

}  // namespace tovrin::app
