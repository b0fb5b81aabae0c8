// The user interface's start-up, run once per process in the main window's content area:
//
//  1. the application's look (theme/app_look.h) and the error hooks (error_hooks.h);
//  2. the diagnostics log opened (lines logged before are written after its header), with a
//     preferences file that had to be moved aside reported in it;
//  3. the device profile logged ("system_device"), not awaited;
//  4. the session breadcrumb started (it reports an unclean previous run);
//  5. the timed steps (timed_step.h) "bridge_init", "android_app_data_init" (nothing here),
//     "app_support_root", "folder_access_restore" (store build only);
//  6. the coach-mark state, the welcome-animation state and the settings loaded;
//  7. "startup_complete" logged with "elapsedMs" (since step 5 began), "recentLibraries",
//     "includeSubfolders", "compareAcrossFolders", "language" ("system" when none) and
//     "appearance";
//  8. the theme mode and the language set from the settings, the desktop's colour scheme
//     followed (theme/desktop_settings_portal.h);
//  9. not awaited: the update check (direct download only), the daily trash purge, the usage
//     statistics (told whether the previous run ended uncleanly); the menu channel's handler
//     (menu_handler.h);
// 10. the root view (root_view.h) put into the content area, and the application's comings
//     and goings watched (lifecycle_watcher.h);
// 11. after its first frame, the reminders re-armed.
//
// Each step finishes before the next, except those said not to be awaited. When an awaited
// step fails, start-up goes no further: the error reaches the uncaught-error hook, the
// content area shows the step, the error and the log's path (startup_error_view.h), and the
// breadcrumb stays in its phase "starting".
//
// UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "startup/repeating_timer.h"
#include "startup/root_view.h"

namespace tovrin::app {

class DailyTrashPurge;
class LifecycleWatcher;

// What start-up does that tests replace; the defaults are the application's own.
struct StartupSeams {
  // The body of "bridge_init": the application's own library (KernelLib::initFromApplication).
  std::function<void()> initBridge;
  // The timer of the daily trash purge.
  std::unique_ptr<RepeatingTimer> purgeTimer;
  // The services the screens are given; none puts a placeholder where the home screen stands.
  std::function<std::unique_ptr<AppServices>()> makeServices;
};

class AppStartup final : public QObject {
  Q_OBJECT

 public:
  enum class State { notStarted, running, complete, failed };

  // Start-up into `content` (its parent, which it outlives nothing of).
  explicit AppStartup(QWidget& content, StartupSeams seams = {});
  ~AppStartup() override;

  // Begins the steps; returns at the first one that waits. Once only.
  void start();

  State state() const { return state_; }
  // The root view once step 10 has run; null before and after a failure.
  RootView* rootView() const { return rootView_; }

 signals:
  // Start-up has put the root view in place (ok) or the error view (not ok).
  void finished(bool ok);

 private:
  QCoro::Task<> run();
  QCoro::Task<> runSteps();
  void startBackgroundWork(bool previousRunUnclean);
  void showRootView();
  void showError(const QString& step, const QString& error);
  void setContent(QWidget* view);
  void rearmAfterFirstFrame(QWidget* view);

  QPointer<QWidget> content_;
  StartupSeams seams_;
  State state_ = State::notStarted;
  QString step_;  // the step running now, named in the error view
  std::unique_ptr<DailyTrashPurge> purge_;
  QPointer<RootView> rootView_;
  LifecycleWatcher* lifecycle_ = nullptr;  // a child of this
};

}  // namespace tovrin::app
