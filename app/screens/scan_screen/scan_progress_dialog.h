// The modal dialog that follows a scan started from the summary: its title, a bar while
// analysing with a known total (else a spinner), the status line, the elapsed time and
// "Cancel" ("scanProgress.cancel"). A click on the scrim does not close it; Escape cancels,
// as the button does. Cancelling drops the event stream, which stops the scan.
//
//   auto showing = showScanProgressDialog(this, title, services.library().scanLibrary(roots, options),
//                                         services.clock());
//   const ScanProgressOutcome outcome = co_await showing;
//
// UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QWidget>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

#include "bridge/records.h"
#include "screens/scan_screen/scan_progress.h"
#include "services/analysis/scan_events.h"
#include "services/system/ui_clock.h"

namespace tovrin::app {

class ProgressBar;
class Spinner;
class TextLabel;

// How the dialog closed.
struct ScanProgressOutcome {
  std::optional<bridge::ScanSummaryDto> summary;  // the done event's, when one came before the end
  std::exception_ptr error;                       // the stream's error
  bool cancelled = false;                         // the user cancelled, or it closed without an answer
};

class ScanProgressDialog final : public QWidget {
  Q_OBJECT

 public:
  // Takes `events` (owned); ticks the elapsed time on `clock` (which outlives it).
  ScanProgressDialog(const QString& title, std::unique_ptr<ScanEvents> events, UiClock& clock,
                     QWidget* parent = nullptr);
  ~ScanProgressDialog() override;

  // Starts following the events and the time; once it stands on its overlay, as an answer
  // may come at once.
  void start();

  // Stops the scan and answers cancelled.
  void cancel();

  const ScanProgress& progress() const { return progress_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void onEvent(const bridge::ScanEventDto& event);
  void onEnd(std::exception_ptr error);
  void finish(ScanProgressOutcome outcome);
  void refresh();

  std::unique_ptr<ScanEvents> events_;
  UiClock& clock_;
  std::unique_ptr<ClockTimer> ticker_;
  QDateTime startedAt_;
  std::chrono::milliseconds elapsed_{0};
  ScanProgress progress_;
  std::optional<bridge::ScanSummaryDto> summary_;
  bool finished_ = false;

  ProgressBar* bar_ = nullptr;
  Spinner* spinner_ = nullptr;
  TextLabel* status_ = nullptr;
  TextLabel* elapsedLabel_ = nullptr;
};

// Opens the dialog over `opener`'s page and completes with how it closed (cancelled when it
// closed without an answer, such as the page below going away).
QCoro::Task<ScanProgressOutcome> showScanProgressDialog(QWidget* opener, QString title,
                                                        std::unique_ptr<ScanEvents> events, UiClock& clock);

}  // namespace tovrin::app
