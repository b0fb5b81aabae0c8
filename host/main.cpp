// The program Tovrin: the application with its main window, which starts the user interface.
#include "host/app_delegate.h"
#include "host/application.h"
#include "host/main_window.h"
#include "startup/detached_task.h"
#include "theme/app_look.h"
#include "theme/desktop_settings_portal.h"

int main(int argc, char** argv) {
  tovrin::host::Application application(argc, argv);
  tovrin::host::configureApplication(application);
  // The look before the first window; the desktop's colour scheme and motion setting follow
  // as the portal answers (the theme cross-fades if it turns dark).
  tovrin::app::installAppLook();
  tovrin::app::runDetached(tovrin::app::DesktopSettingsPortal::followDesktop());
  tovrin::host::AppDelegate delegate;
  tovrin::host::MainWindow window(&delegate);
  window.show();
  return application.exec();
}
