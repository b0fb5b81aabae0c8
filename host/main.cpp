// The program Tovrin: the application with its main window, which starts the user interface.
// One runs per user: a later launch hands over to the running one, which comes to the front.
#include <cstdio>

#include "app/services/diagnostics/diagnostics_log.h"
#include "host/app_delegate.h"
#include "host/application.h"
#include "host/main_window.h"
#include "host/single_instance.h"

int main(int argc, char** argv) {
  using tovrin::host::SingleInstance;
  tovrin::host::Application application(argc, argv);
  tovrin::host::configureApplication(application);
  SingleInstance instance;
  switch (instance.claim()) {
    case SingleInstance::Launch::handedOver:
      return 0;
    case SingleInstance::Launch::unanswered:
      std::fputs("Tovrin is already running but does not answer.\n", stderr);
      return 1;
    case SingleInstance::Launch::first:
      break;
  }
  tovrin::host::AppDelegate delegate;
  tovrin::host::MainWindow window(&delegate);
  QObject::connect(&instance, &SingleInstance::raiseRequested, &window, [&window] {
    window.bringToFront();
    tovrin::app::DiagnosticsLog::instance().event(QStringLiteral("second_launch"));
  });
  instance.listen();
  window.show();
  return application.exec();
}
