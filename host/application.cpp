#include "host/application.h"

#include <QIcon>
#include <exception>

#include "app/utils/uncaught_async_error.h"

namespace tovrin::host {

QString applicationId() { return QStringLiteral(TOVRIN_APP_ID); }

void configureApplication(QApplication& application) {
  application.setOrganizationName(QStringLiteral("QuorvelWorks"));
  application.setApplicationName(QStringLiteral("Tovrin"));
  application.setApplicationDisplayName(QStringLiteral("Tovrin"));
  application.setDesktopFileName(applicationId());
  // The installed icon follows the desktop's theme; a run from the build tree has only the
  // picture compiled into App.
  application.setWindowIcon(QIcon::fromTheme(applicationId(), QIcon(QStringLiteral(":/assets/branding/app_icon.svg"))));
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
