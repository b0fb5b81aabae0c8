// What the scope step of a library scan answers: the dates to scan and whether photos kept
// only in the cloud may be downloaded for this scan.
#pragma once

#include "services/photos/scan_dates.h"

namespace tovrin::app {

struct ScanScopeChoice {
  ScanDates dates;
  bool allowNetwork = false;

  bool operator==(const ScanScopeChoice&) const = default;
};

}  // namespace tovrin::app
