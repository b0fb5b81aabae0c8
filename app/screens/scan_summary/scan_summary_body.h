// The scrolling body of the scan summary: the usage notice, the coverage banner, the headline,
// the savings card with its breakdown rows (when the scan found no photo, a sentence that says
// so in their place), and the rows of skipped, unreadable, kept and online-only files with
// their buttons. Built whole from a SummaryBodyState whenever that
// changes; its controls report to SummaryBodyActions. It computes no figures: they come in
// the state.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "bridge/records.h"
#include "screens/scan_summary/summary_figures.h"
#include "services/photos/scan_dates.h"
#include "services/shared_enumerations.h"

namespace tovrin::app {

// What the body's controls do; the screen implements it.
class SummaryBodyActions {
 public:
  virtual ~SummaryBodyActions() = default;
  virtual void answerUsageNotice(bool keepCounting) = 0;
  virtual void chooseMoreToScan() = 0;
  virtual void toggleSkippedFiles() = 0;
  virtual void breakdownToggled(bool expanded) = 0;
  virtual void showKeptPhotosPressed() = 0;
  virtual void downloadCloudFilesPressed() = 0;
};

struct SummaryBodyState {
  const bridge::ScanSummaryDto* summary = nullptr;  // not owned; outlives the body
  const SummaryFigures* figures = nullptr;          // likewise
  ScanSource source = ScanSource::folders;
  std::optional<ScanDates> dates;
  bool showUsageNotice = false;
  bool showSkippedFiles = false;
  bool breakdownExpanded = false;
  bool followUpRunning = false;  // the rescan buttons are disabled while one runs
};

// The headline: "<n> photos scanned (<size>) in <m:ss>", the elapsed time taken to the
// nearest second (halves away from zero), or "... in under a second" below 1 s.
QString summaryHeadline(const bridge::ScanSummaryDto& summary, qint64 scannedBytes);

// The scan found no photo to review (every list of the summary is empty): the body shows a sentence in place of the
// headline and the savings card, and the screen offers no review.
bool scanFoundNoPhotos(const bridge::ScanSummaryDto& summary);

// Builds the body; `actions` must outlive it.
QWidget* buildSummaryBody(const SummaryBodyState& state, SummaryBodyActions& actions);

}  // namespace tovrin::app
