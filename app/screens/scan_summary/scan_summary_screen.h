// The results of a finished scan, pushed by the home screen (ScanSummaryRequest): what was
// scanned and how long it took, the space the suggested deletions would free (donut, chips,
// breakdown), the files left out and why, and the follow-ups. "Review Photos"
// ("summary.reviewPhotos") opens the review; a scan that found no photo says so instead
// ("summary.noPhotos") and offers no review. The title bar has the back arrow, the trash
// button and the settings ("nav.settings").
//
// Follow-ups: the coverage banner pops ScanSummaryFollowUp::chooseScope; "Show previously
// kept photos" saves that setting and "Download and include these files" asks first; for a
// folder scan both rescan in place under a progress dialog and a completed rescan replaces
// this page with a new summary, for the other sources they pop their follow-up. The two
// rescan buttons are disabled while a follow-up runs, so one click starts one scan. Leaving
// by the back arrow pops nothing.
//
// Every review opened from the screen shares one set of the photos committed from the
// summary's reviews, so a review opened again leaves out what an earlier one committed.
//
// Settings are the screen's own copy: the request's at first, loaded again after the settings
// page and the review close. The figures are computed once per summary and split-bursts
// setting.
//
// Ownership: the navigator owns the screen; it keeps the services by reference (they outlive
// it). Every awaiting step stops quietly when the screen has gone. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "bridge/records.h"
#include "screens/scan_screen/scan_screen_slots.h"
#include "screens/scan_summary/scan_summary_body.h"
#include "screens/scan_summary/summary_figures.h"
#include "services/app_services.h"
#include "services/deletion/committed_photos.h"
#include "services/settings/app_settings.h"

class QScrollArea;

namespace tovrin::app {

class KitButton;

// The parts of the summary other pieces fill; an empty one shows nothing.
struct ScanSummarySlots {
  // The trash button of the title bar.
  std::function<QWidget*()> trashButton;
  // The review of `request`'s summary with the summary's current `settings` and the photos
  // committed from its reviews so far (shared: the review adds to it), pushed by "Review
  // Photos"; empty: a placeholder page.
  std::function<QWidget*(const ScanSummaryRequest& request, const AppSettings& settings,
                         std::shared_ptr<CommittedPhotos> committed)>
      reviewPage;
};

class ScanSummaryScreen final : public QWidget, private SummaryBodyActions {
  Q_OBJECT

 public:
  ScanSummaryScreen(AppServices& services, ScanSummaryRequest request, ScanSummarySlots parts = {},
                    QWidget* parent = nullptr);
  ~ScanSummaryScreen() override;

  const AppSettings& settings() const { return settings_; }
  const SummaryFigures& figures() const { return figures_; }
  const ScanSummaryRequest& request() const { return request_; }
  // True while a follow-up (saving, probing, asking, rescanning) runs.
  bool isFollowUpRunning() const { return followUpRunning_; }

 private:
  // SummaryBodyActions
  void answerUsageNotice(bool keepCounting) override;
  void chooseMoreToScan() override;
  void toggleSkippedFiles() override;
  void breakdownToggled(bool expanded) override;
  void showKeptPhotosPressed() override;
  void downloadCloudFilesPressed() override;

  QCoro::Task<> storeUsageAnswer(bool keepCounting);
  QCoro::Task<> openSettings();
  QCoro::Task<> openReview();
  QCoro::Task<> reloadSettings();
  QCoro::Task<> showKeptPhotos();
  QCoro::Task<> downloadAndIncludeCloudFiles();
  QCoro::Task<> rescanInPlace(bridge::ScanOptionsDto options, QString cancelledMessage, QString title);
  void showOutcomeMessage(const QString& text);
  void setFollowUpRunning(bool running);

  // Takes `settings` and computes the figures again when the split of bursts changed.
  void takeSettings(const AppSettings& settings);
  void rebuild();
  // Reads every text again from the current catalogue.
  void retranslate();

  AppServices& services_;
  ScanSummaryRequest request_;
  ScanSummarySlots slots_;
  AppSettings settings_;
  std::shared_ptr<CommittedPhotos> committed_ = std::make_shared<CommittedPhotos>();
  SummaryFigures figures_;
  bool showUsageNotice_ = false;
  bool showSkippedFiles_ = false;
  bool breakdownExpanded_ = false;
  bool followUpRunning_ = false;

  QScrollArea* scroll_ = nullptr;
  QWidget* bodyHolder_ = nullptr;
  QPointer<QWidget> body_;
};

}  // namespace tovrin::app
