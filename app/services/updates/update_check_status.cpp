/*
 * Turns each check status into a fixed text with the enum's name in front.
 */
#include "services/updates/update_check_status.h"

namespace tovrin::app {

QString toString(UpdateCheckStatus status) {
  switch (status) {
    case UpdateCheckStatus::idle:
      return QStringLiteral("UpdateCheckStatus.idle");
    case UpdateCheckStatus::checking:
      return QStringLiteral("UpdateCheckStatus.checking");
    case UpdateCheckStatus::upToDate:
      return QStringLiteral("UpdateCheckStatus.upToDate");
    case UpdateCheckStatus::updateAvailable:
      return QStringLiteral("UpdateCheckStatus.updateAvailable");
  }
  // Only a value outside the enum gets here and yields a null string.
  return {};
}

}  // namespace tovrin::app
