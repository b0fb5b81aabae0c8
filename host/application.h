// The application object and its settings: who made it and what it is called (they name the
// folders of its settings and data), and that closing the main window quits it.
#pragma once

#include <QApplication>

namespace tovrin::host {

// The application's reverse-DNS id: the name of its desktop entry and icon, and the Wayland
// application id of its windows (the build's TOVRIN_APP_ID, cmake/DesktopIntegration.cmake).
QString applicationId();

// Sets organisation "QuorvelWorks", application "Tovrin", the desktop entry's name
// (`applicationId()`), the windows' icon (the icon theme's, else the built-in picture) and
// quitting with the last window.
void configureApplication(QApplication& application);

// The program's application object. An exception that escapes an event handler would
// otherwise pass through Qt's event loop, which does not allow it; here it ends at the
// event's delivery and goes to the handler of uncaught asynchronous errors
// (app/utils/uncaught_async_error.h), and the event counts as not handled.
class Application final : public QApplication {
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tovrin::host
