// Where the update check stands.
#pragma once

#include <QString>

namespace tovrin::app {

enum class UpdateCheckStatus {
  idle,             // no check has run
  checking,         // a check runs
  upToDate,         // the last check found no newer release, or failed
  updateAvailable,  // the last check found a newer release for this platform
};

// "UpdateCheckStatus." followed by the member's name.
QString toString(UpdateCheckStatus status);

}  // namespace tovrin::app
