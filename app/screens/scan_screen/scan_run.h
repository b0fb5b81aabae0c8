// One scan on the home screen, from the settings it loads to the way it ends: it starts the
// library's scan over a copy of the chosen folders, follows the event stream (progress and the
// elapsed time for the scanning view), and records how it ended in the diagnostics log, the
// usage counts and, after a completed folder scan, the recent folders. What the screen shows
// then (the error text, the summary) is the screen's.
//
//   ScanRun* run = new ScanRun(services, this);   // a child of the screen
//   const ScanRunOutcome outcome = co_await run->run(request);
//
// Ending, in this order of precedence: a cancel (also one after the done event or the end);
// the run destroyed (its owner gone: nothing more is logged or stored); a stream error; a
// stream that closed without its done event; a completed scan.
//
// Destroying the run cancels the stream and its ticker and lets a waiting `run` finish (as
// `gone`) from the event loop, so no coroutine stays suspended. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

#include "bridge/records.h"
#include "screens/scan_screen/folder_selection.h"
#include "screens/scan_screen/scan_progress.h"
#include "services/app_services.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/onboarding/welcome_animation.h"
#include "services/photos/scan_dates.h"
#include "services/settings/app_settings.h"
#include "services/shared_enumerations.h"

namespace tovrin::app {

class PendingResult;

// What one run scans.
struct ScanRunRequest {
  FolderSelection folders;  // the run's own copy of the roots and their marks
  ScanSource source = ScanSource::folders;
  std::optional<QString> evictCacheDir;  // the library export folder the roots stand for
  QStringList scopePaths;                // library sources: the exported files in the date scope
  std::optional<ScanDates> dates;        // library sources: the date scope, for the summary
  qint64 cloudSkipped = 0;               // cloud-only library photos the export skipped
  qint64 cloudSkippedBytes = 0;
};

struct ScanRunOutcome {
  enum class End { cancelled, gone, failed, endedWithoutSummary, completed };
  End end = End::gone;
  QString errorText;                              // failed, endedWithoutSummary: the text to show
  std::optional<bridge::ScanSummaryDto> summary;  // completed
  AppSettings settings;                           // the settings the run scanned with
};

class ScanRun final : public QObject {
  Q_OBJECT

 public:
  // Uses `services` (which outlive the run), logs to `log` and marks the first completed scan
  // in `welcome` (the process's by default).
  explicit ScanRun(AppServices& services, QObject* parent = nullptr, DiagnosticsLog& log = DiagnosticsLog::instance(),
                   WelcomeAnimation& welcome = WelcomeAnimation::instance());
  ~ScanRun() override;

  // Runs one scan; an empty folder list returns `gone` at once, having logged nothing. A
  // failing settings load reaches the caller before the scan starts. One run at a time.
  QCoro::Task<ScanRunOutcome> run(ScanRunRequest request);

  // The user's confirmed cancel: stops the stream and the ticker and ends the waiting run as
  // cancelled, with the progress reached now. Nothing when no scan is running.
  void cancel();

  // True while `run` is running, and from `scanStarted` until `scanEnded`.
  bool isActive() const { return active_; }
  bool isScanning() const { return scanning_; }
  const ScanProgress& progress() const { return progress_; }
  std::chrono::milliseconds elapsed() const { return elapsed_; }

 signals:
  // The scan entered the scanning state with the settings it loaded (the stream starts next).
  void scanStarted(const tovrin::app::AppSettings& settings);
  // The stream ended, failed or was cancelled; what follows records how the run ended.
  void scanEnded();
  // Phase or counts changed.
  void progressChanged();
  // The elapsed time moved on (once a second).
  void elapsedChanged();

 private:
  struct Stream;
  std::chrono::milliseconds stopwatch() const;
  QCoro::Task<ScanRunOutcome> runActive(ScanRunRequest request);
  void enterScanning(const AppSettings& settings);
  void startStream(const ScanRunRequest& request, const AppSettings& settings);
  void onProgress(const bridge::ScanProgressDto& event);
  void finishStream();
  LogFields progressFields() const;
  LogFields endFields() const;
  ScanRunOutcome endAsCancelled();
  ScanRunOutcome endAsFailed(const AppSettings& settings);
  ScanRunOutcome endWithoutSummary(const AppSettings& settings);
  QCoro::Task<ScanRunOutcome> complete(ScanRunRequest request, AppSettings settings);

  AppServices& services_;
  DiagnosticsLog& log_;
  WelcomeAnimation& welcome_;
  bool active_ = false;
  bool scanning_ = false;
  bool cancelled_ = false;
  ScanProgress progress_;
  ScanProgress progressAtCancel_;
  std::chrono::milliseconds elapsed_{0};
  std::chrono::milliseconds startedAt_{0};  // on the clock's monotonic time
  std::optional<QString> lastLoggedPhase_;
  std::optional<bridge::ScanSummaryDto> summary_;
  std::exception_ptr failure_;
  std::unique_ptr<ScanEvents> stream_;
  std::unique_ptr<ClockTimer> ticker_;
  std::shared_ptr<PendingResult> done_;
};

}  // namespace tovrin::app
