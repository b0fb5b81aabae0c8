#include "theme/app_look.h"

#include <QApplication>

#include "theme/app_fonts.h"
#include "theme/app_style.h"
#include "theme/theme.h"
#include "theme/type_scale.h"

namespace tovrin::app {

void installAppLook() {
  QApplication::setStyle(new AppStyle);
  loadAppFonts();
  QApplication::setFont(textFont(TextStyle::bodyMedium));
  // The theme keeps the palette in step from its first use on; a new style may have reset it.
  QApplication::setPalette(Theme::instance().colors().palette());
}

}  // namespace tovrin::app
