#include "app/app_start.h"

#include <QWidget>

#include "startup/app_startup.h"

namespace tovrin::app {

void startApp(QWidget& content) { (new AppStartup(content))->start(); }

}  // namespace tovrin::app
