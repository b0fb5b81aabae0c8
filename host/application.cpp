#include "host/application.h"

#include <exception>

#include "app/utils/uncaught_async_error.h"

namespace tovrin::host {

void configureApplication(QApplication& application) {
  application.setOrganizationName(QStringLiteral("QuorvelWorks"));
  application.setApplicationName(QStringLiteral("Tovrin"));
  application.setApplicationDisplayName(QStringLiteral("Tovrin"));
  application.setQuitOnLastWindowClosed(true);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    app::reportUncaughtAsyncError(std::current_exception());
    return false;
  }
}

}  // namespace tovrin::host
