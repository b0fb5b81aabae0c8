// The home screen, the navigator's root page: while idle the user picks what to scan (the
// photo library, or folders with their recent list and lower-priority marks); while a scan
// runs the scanning view shows its progress, and a completed scan opens its summary, whose
// follow-up runs from here. See scan_run.h for the run itself.
//
// Every control is reached by its objectName ("scan.photoLibrary", "home.scanFolders", ...).
// The screen keeps its own copy of the settings, loads it again (from the application's live
// copy) when it may have changed, and makes each change on freshly loaded settings.
//
// The welcome animation: the title bar's logo and, while no scan runs, the welcome scene over
// the body, standing above the anchor that leads the picker. The scene plays by itself once
// per screen when the welcome state has loaded, no scan has completed yet and animations are
// on; it is built when the screen is first shown and dropped while a scan runs.
//
// Ownership: the navigator owns the screen; the screen owns its run, views and timers.
// Destroying it mid-run cancels the scan, and every pending task ends quietly. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "screens/scan_screen/folder_selection.h"
#include "screens/scan_screen/scan_idle_view.h"
#include "screens/scan_screen/scan_run.h"
#include "screens/scan_screen/scan_screen_slots.h"
#include "services/app_services.h"
#include "services/settings/app_settings.h"

class QScrollArea;

namespace tovrin::app {

class AnimatedValue;
class ScanningView;
class ScanTitleBar;
class ScanWelcome;
class ScanWelcomeAnchor;
class ScanWelcomeController;
class TipsReveal;

class ScanScreen final : public QWidget, private IdleViewActions {
  Q_OBJECT

 public:
  // Logs to `log` and reads and marks the first completed scan in `welcome` (the process's by
  // default; tests give their own).
  ScanScreen(AppServices& services, ScanScreenSlots parts = {}, QWidget* parent = nullptr,
             DiagnosticsLog& log = DiagnosticsLog::instance(),
             WelcomeAnimation& welcome = WelcomeAnimation::instance());
  ~ScanScreen() override;

  // Runs one scan of `request` and everything after it: the summary and its follow-up.
  // The photo-library flow calls it with its export folder.
  QCoro::Task<> scan(ScanRunRequest request);
  // Runs `action` unless a request or a scan is running (then it returns at once); the
  // guard is held until the action ends, also when it fails (the failure then propagates).
  QCoro::Task<> requestScan(std::function<QCoro::Task<>()> action);

  // Shown state, for the library flow and tests.
  bool isBusy() const { return busy_; }
  // The welcome scene while it stands over the body (built once shown, none while busy).
  ScanWelcome* welcomeScene() const;
  const ScanWelcomeController& welcomeController() const { return *welcome_; }
  const FolderSelection& folders() const { return folders_; }
  const AppSettings& settings() const { return settings_; }
  bool isRequesting() const { return requesting_; }
  // Shows `message` under the picker; `accessDenied` shows the permission card instead.
  void showError(std::optional<QString> message, bool accessDenied = false);
  const std::optional<QString>& error() const { return error_; }
  bool accessDenied() const { return accessDenied_; }
  void setPhotosLimited(bool limited);
  // Opens the folders card, the way on when there is no photo library to scan.
  void offerFolderScan();
  // Stores `dates` as the saved date scope, on freshly loaded settings.
  QCoro::Task<> setDates(ScanDates dates);

  // The library flow's own busy steps (the listing, the export): the scanning view in the
  // photo library's preparing phase, with the error and the cancel mark cleared; `withClock`
  // runs the elapsed time. The user's cancel returns to the idle view at once and marks
  // `wasCancelled`; endPreparing returns to it otherwise.
  void beginPreparing(bool withClock);
  void setPreparingProgress(qint64 done, qint64 total);
  void endPreparing();
  bool wasCancelled() const { return cancelled_; }

  // The check on every return of the application to the foreground: access denied before and
  // granted now starts the library scan by itself (logged as "photo_permission_resumed").
  QCoro::Task<> resumeAfterSettings();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // IdleViewActions: what the idle view's controls do.
  void photoLibraryPressed() override;
  void foldersLinkPressed() override;
  void browsePressed() override;
  void removeRoot(const QString& path) override;
  void setLowerPriority(const QString& path, bool lowerPriority) override;
  void toggleRecent(const QString& path) override;
  void setRecentExpanded(bool expanded) override;
  void scanFoldersPressed() override;
  void tipsTogglePressed() override;
  void openPermissionSettings() override;
  void datesChanged(ScanDates dates) override;

  QCoro::Task<> browse();
  QCoro::Task<> loadSettings();
  QCoro::Task<> openSettingsPage();
  QCoro::Task<> confirmCancelScan();
  QCoro::Task<> maybeOfferCrashReport();
  QCoro::Task<> showSummaryAndFollowUp(ScanRunRequest request, ScanRunOutcome outcome);
  // The error for the first of `roots` that cannot be opened, none when all can.
  QCoro::Task<std::optional<QString>> unopenableFolderMessage(QStringList roots);
  QCoro::Task<> runPhotosFlow(PhotosScanOptions options);
  QCoro::Task<> loadPhotosLimited();
  void cancelScan();
  void closeCancelDialog();
  void stopPreparing();
  void onUpdateCheckerChanged();
  void showUpdatePromptNow();
  bool isCurrentPage() const;

  // Shows the idle state in the idle view, changed in place (built on the first call).
  void rebuildIdle();
  // A new language: the idle view is built again with its texts.
  void retranslateIdle();
  // What assistive tools call the scrolling body.
  void nameScrollArea();
  void showBusy(bool busy);
  void showPage(QWidget* page);
  void buildWelcomeScene();
  void scheduleProgressRefresh();
  void refreshProgress();
  IdleViewState idleState() const;

  AppServices& services_;
  DiagnosticsLog& log_;
  ScanScreenSlots slots_;
  AppSettings settings_;
  FolderSelection folders_;
  ScanRun* run_ = nullptr;
  ScanSubject subject_;
  bool busy_ = false;
  bool requesting_ = false;
  bool cancelled_ = false;
  std::optional<QString> error_;
  bool accessDenied_ = false;
  bool photosLimited_ = false;
  bool recentExpanded_ = false;
  bool showFolders_ = false;
  bool showTips_ = false;
  bool updatePromptShown_ = false;
  bool crashReportOffered_ = false;
  bool firstShow_ = true;
  ScanSource source_ = ScanSource::folders;

  ScanWelcomeController* welcome_ = nullptr;
  ScanWelcomeAnchor* welcomeAnchor_ = nullptr;  // laid into each idle view in turn
  // Also kept across rebuilds of the idle view, so that their animations run on.
  TipsReveal* tips_ = nullptr;
  AnimatedValue* foldersChevronTurn_ = nullptr;
  QPointer<ScanWelcome> welcomeScene_;
  ScanTitleBar* titleBar_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* body_ = nullptr;  // the idle view's holder or the scanning view, one shown
  QWidget* idleHolder_ = nullptr;
  QPointer<ScanIdleView> idleView_;
  ScanningView* scanningView_ = nullptr;
  QPointer<QWidget> cancelDialog_;
  std::unique_ptr<ClockTimer> refreshTimer_;

  // The library flow's preparing step, while it shows.
  bool preparing_ = false;
  ScanProgress preparingProgress_;
  std::chrono::milliseconds preparingStartedAt_{0};  // on the clock's monotonic time
  std::chrono::milliseconds preparingElapsed_{0};
  std::unique_ptr<ClockTimer> preparingTicker_;
};

}  // namespace tovrin::app
