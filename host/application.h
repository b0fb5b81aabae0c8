// The application object's settings: who made it and what it is called (they name the
// folders of its settings and data), and that closing the main window quits it.
#pragma once

class QApplication;

namespace tovrin::host {

// Sets organisation "QuorvelWorks", application "Tovrin" and quitting with the last window.
void configureApplication(QApplication& application);

}  // namespace tovrin::host
