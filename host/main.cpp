// The program Tovrin: the application with its main window, which starts the user interface.
#include "host/app_delegate.h"
#include "host/application.h"
#include "host/main_window.h"

int main(int argc, char** argv) {
  tovrin::host::Application application(argc, argv);
  tovrin::host::configureApplication(application);
  tovrin::host::AppDelegate delegate;
  tovrin::host::MainWindow window(&delegate);
  window.show();
  return application.exec();
}
