// What the scan summary asks the home screen to do after it closes; the summary pops one of
// these, or nothing when the user just went back.
#pragma once

namespace tovrin::app {

enum class ScanSummaryFollowUp {
  chooseScope,             // choose the library's date scope again and rescan
  downloadCloudOriginals,  // rescan with the cloud-only originals downloaded
  rescanIncludingKept,     // rescan now that previously kept photos are included
};

}  // namespace tovrin::app
