#include "host/application.h"

#include <QApplication>

namespace tovrin::host {

void configureApplication(QApplication& application) {
  application.setOrganizationName(QStringLiteral("QuorvelWorks"));
  application.setApplicationName(QStringLiteral("Tovrin"));
  application.setApplicationDisplayName(QStringLiteral("Tovrin"));
  application.setQuitOnLastWindowClosed(true);
}

}  // namespace tovrin::host
