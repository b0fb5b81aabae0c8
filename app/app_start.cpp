#include "app/app_start.h"

#include <QWidget>

namespace tovrin::app {

void startApp(QWidget& content) {
  // The start-up proper (log, bridge, settings, the root view) comes here; until it does,
  // the content area stays empty.
  Q_UNUSED(content);
}

}  // namespace tovrin::app
