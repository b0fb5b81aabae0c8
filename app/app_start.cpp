/*
 * Builds the start-up around the content area, gives it a factory for the real services, and
 * starts it.
 */
#include "app/app_start.h"

#include <QWidget>

#include "shell/real_app_services.h"
#include "startup/app_startup.h"

namespace tovrin::app {

void startApp(QWidget& content) {
  StartupSeams seams;
  seams.makeServices = [] { return std::make_unique<RealAppServices>(); };
  (new AppStartup(content, std::move(seams)))->start();
}

}  // namespace tovrin::app
