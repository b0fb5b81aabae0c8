#include "services/system/app_support_root.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace tovrin::app {

namespace {

const QString kOrganisation = QStringLiteral("QuorvelWorks");
const QString kApplication = QStringLiteral("Tovrin");

struct RememberedRoot {
  QMutex mutex;
  std::optional<QString> path;
};

RememberedRoot& remembered() {
  static RememberedRoot root;
  return root;
}

}  // namespace

std::optional<QString> AppSupportRoot::path() {
  RememberedRoot& root = remembered();
  QMutexLocker lock(&root.mutex);
  return root.path;
}

QCoro::Task<> AppSupportRoot::init() {
  RememberedRoot& root = remembered();
  QMutexLocker lock(&root.mutex);
  if (!root.path) root.path = platformFolder();
  co_return;
}

QString AppSupportRoot::platformFolder() {
  // AppDataLocation appends the application's organisation and name to the generic data
  // folder; those names are fixed here rather than read from QCoreApplication, so tools and
  // tests that run under other names still find the application's folder.
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + kOrganisation +
         QLatin1Char('/') + kApplication;
}

void AppSupportRoot::setForTesting(const std::optional<QString>& folder) {
  RememberedRoot& root = remembered();
  QMutexLocker lock(&root.mutex);
  root.path = folder;
}

}  // namespace tovrin::app
