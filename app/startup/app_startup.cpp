/*
 * Brings the application up step by step and then fills the content area with the root view or an
 * error view. start() detaches run(), which awaits runSteps(): the look, the error hooks, the log
 * and the breadcrumb come first, then the named steps, the settings and appearance, and last the
 * background work and the root view. step_ holds the name of the step under way, so that run() can
 * name it when something throws. The object is a child of the content widget and can vanish during
 * a wait, so code that resumes tests a QPointer before it touches a member.
 */
#include "startup/app_startup.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <optional>
#include <stdexcept>

#include "bridge_client/kernel_lib.h"
#include "services/about/open_source_notices.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/diagnostics/session_breadcrumb.h"
#include "services/diagnostics/system_profile.h"
#include "services/notifications/notifications.h"
#include "services/onboarding/coach_mark_controller.h"
#include "services/onboarding/welcome_animation.h"
#include "services/photos/folder_access.h"
#include "services/settings/app_settings.h"
#include "services/settings/applied_appearance.h"
#include "services/settings/preferences.h"
#include "services/settings/settings_enumerations.h"
#include "services/system/app_support_root.h"
#include "services/system/distribution_channel.h"
#include "services/trash/bridge_trash_library.h"
#include "services/updates/app_update.h"
#include "services/usage/usage_scan_record.h"
#include "services/usage/usage_setup.h"
#include "startup/daily_trash_purge.h"
#include "startup/error_hooks.h"
#include "startup/lifecycle_watcher.h"
#include "startup/menu_handler.h"
#include "startup/root_view.h"
#include "startup/startup_error_view.h"
#include "startup/timed_step.h"
#include "theme/app_look.h"
#include "theme/app_theme_mode.h"
#include "theme/desktop_settings_portal.h"
#include "utils/app_locale.h"
#include "utils/detached_task.h"
#include "utils/locale_from_bcp47.h"
#include "utils/uncaught_async_error.h"

namespace tovrin::app {
namespace {

// A preferences file that could not be read was moved aside by the first store opened; this
// batch is that first one, so the log can say so.
QCoro::Task<> reportDamagedPreferences(DiagnosticsLog& log) {
  std::optional<QString> movedTo;
  try {
    QCoro::Task<std::optional<QString>> opening =
        Preferences::batch([](PreferencesStore& store) { return store.movedAsidePath(); });
    movedTo = co_await opening;
  } catch (const std::exception&) {
    co_return;  // the log's own opening meets the same failure and reports it by its silence
  }
  if (movedTo)
    log.warn(QStringLiteral("preferences_moved_aside"), {{QStringLiteral("file"), QFileInfo(*movedTo).fileName()}});
}

QCoro::Task<> logSystemProfile(DiagnosticsLog& log) {
  QCoro::Task<ProfileFields> reading = SystemProfile::instance().device();
  const ProfileFields device = co_await reading;
  // An empty profile writes no event.
  if (!device.isEmpty()) log.event(QStringLiteral("system_device"), device);
}

// The path the error view is given; empty when the log has no folder or is not ready, so that no
// file is named that may not exist.
QString currentLogFile(const DiagnosticsLog& log) {
  const std::optional<QString> folder = log.directory();
  if (!folder || !log.isReady()) return {};
  return QDir(*folder).filePath(QStringLiteral("tovrin.log"));
}

// An exception_ptr can be read only by throwing it again, so the text is taken in the handlers.
QString messageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return QString::fromUtf8(caught.what());
  } catch (...) {
    return QStringLiteral("an error of an unknown type");
  }
}

}  // namespace

AppStartup::AppStartup(QWidget& content, StartupSeams seams)
    : QObject(&content), content_(&content), seams_(std::move(seams)) {
  // Seams left empty get the real bridge start and a Qt timer; those a caller supplied stay.
  if (!seams_.initBridge) seams_.initBridge = [] { KernelLib::initFromApplication(); };
  if (!seams_.purgeTimer) seams_.purgeTimer = std::make_unique<QtRepeatingTimer>();
}

AppStartup::~AppStartup() = default;

void AppStartup::start() {
  // Start-up runs once per object: a second call does nothing, also after a failure.
  if (state_ != State::notStarted) return;
  state_ = State::running;
  detach(run());
}

QCoro::Task<> AppStartup::run() {
  QPointer<AppStartup> self(this);
  std::exception_ptr failure;
  try {
    QCoro::Task<> steps = runSteps();
    co_await steps;
  } catch (...) {
    // Only kept here, because the error view and the report need the state looked at first.
    failure = std::current_exception();
  }
  // self is tested first, since state_ cannot be read once the object is gone. After completion
  // the root view stays and no error view is added.
  if (!self || state_ == State::complete) co_return;
  if (!failure) co_return;  // the content area went away during start-up
  showError(step_, messageOf(failure));
  // Start-up ends with the step's error; the hook installed first logs and counts it.
  reportUncaughtAsyncError(failure);
}

QCoro::Task<> AppStartup::runSteps() {
  QPointer<AppStartup> self(this);
  DiagnosticsLog& log = DiagnosticsLog::instance();
  SessionBreadcrumb& breadcrumb = SessionBreadcrumb::instance();

  installAppLook();
  // Installed before the first wait, so that failures in the steps below already meet the
  // handlers.
  installErrorHandlers(log);
  {
    // Has to run before log.init(): the note about a file moved aside reaches only the batch that
    // opens the preferences first.
    QCoro::Task<> checking = reportDamagedPreferences(log);
    co_await checking;
    QCoro::Task<> opening = log.init();
    co_await opening;
  }
  // Detached, so that start-up does not wait for the device to be read.
  detach(logSystemProfile(log));
  {
    QCoro::Task<> starting = breadcrumb.start();
    co_await starting;
  }
  // One test is enough for the waits above, as they use only the shared log and breadcrumb and no
  // member.
  if (!self) co_return;

  const MonotonicNanos clock = steadyNanos();
  // The elapsed time logged at the end counts from here and leaves out the opening of the log and
  // the breadcrumb.
  const qint64 startedAt = clock();
  markUsageLaunch(QDateTime::currentDateTimeUtc());

  // Copied out of seams_, so that the step does not reach through this object.
  const std::function<void()> initBridge = seams_.initBridge;
  // The table lives in this coroutine's frame until the loop is over. That matters for
  // bridge_init, whose body is itself a coroutine: its captured copy sits in the lambda stored
  // here and not in the coroutine's own frame.
  const std::vector<std::pair<QString, std::function<QCoro::Task<>()>>> timedSteps{
      {QStringLiteral("bridge_init"),
       [initBridge]() -> QCoro::Task<> {
         initBridge();
         co_return;
       }},
      {QStringLiteral("android_app_data_init"), []() -> QCoro::Task<> { co_return; }},
      {QStringLiteral("app_support_root"), [] { return AppSupportRoot::init(); }},
      {QStringLiteral("folder_access_restore"), [] { return FolderAccess::instance().restoreAll(); }},
  };
  for (const auto& [name, body] : timedSteps) {
    // Set before the body runs, so that a throw inside it is shown under its own name: if
    // initBridge throws, the error view says bridge_init.
    step_ = name;
    QCoro::Task<> running = timedStep(name, body, log, clock);
    co_await running;
    if (!self) co_return;
  }

  // These three loads set step_ too but do not go through timedStep(), so they get no timing of
  // their own.
  step_ = QStringLiteral("coach_marks_load");
  QCoro::Task<> coachMarks = CoachMarkController::instance().load();
  co_await coachMarks;
  if (!self) co_return;
  step_ = QStringLiteral("welcome_animation_load");
  QCoro::Task<> welcome = WelcomeAnimation::instance().load();
  co_await welcome;
  if (!self) co_return;
  // The last name given: a failure further down, up to the root view, is also shown as
  // settings_load.
  step_ = QStringLiteral("settings_load");
  QCoro::Task<AppSettings> loading = AppSettings::load();
  const AppSettings settings = co_await loading;
  if (!self) co_return;

  log.event(QStringLiteral("startup_complete"),
            {{QStringLiteral("elapsedMs"), wholeMillisecondsBetween(startedAt, clock())},
             {QStringLiteral("recentLibraries"), settings.recentLibraries.size()},
             {QStringLiteral("includeSubfolders"), settings.includeSubfolders},
             {QStringLiteral("compareAcrossFolders"), settings.compareAcrossFolders},
             {QStringLiteral("language"), settings.language.value_or(QStringLiteral("system"))},
             {QStringLiteral("appearance"), enumerationName(settings.appearanceMode)}});

  // Needs the loaded settings and comes before any view is made, so the first view is built with
  // the chosen appearance.
  applyAppearance(settings);

  {
    // The desktop's colour scheme before the first frame, so that it opens in its look.
    QCoro::Task<> following = DesktopSettingsPortal::followDesktop();
    co_await following;
  }
  if (!self) co_return;

  // A breadcrumb left by an earlier run means that run did not end cleanly; the usage counts are
  // told so.
  startBackgroundWork(breadcrumb.previous().has_value());
  registerOpenSourceNotices();
  registerMenuHandler();
  showRootView();
}

void AppStartup::startBackgroundWork(bool previousRunUnclean) {
  if (checksForUpdates(resolveDistributionChannel())) detach(appUpdateChecker().check());
  // The timer is moved out of seams_, so this can be done once only, which start() ensures. The
  // purge is kept in a member because it must live on to repeat, unlike the detached tasks around
  // it.
  purge_ = std::make_unique<DailyTrashPurge>(trashApi(), DiagnosticsLog::instance(), std::move(seams_.purgeTimer));
  purge_->start();
  detach(startUsageCounts(previousRunUnclean));
}

void AppStartup::showRootView() {
  // Without a makeServices seam the root view is given null.
  auto* root = new RootView(seams_.makeServices ? seams_.makeServices() : nullptr);
  rootView_ = root;
  setContent(root);
  content_->window()->setWindowTitle(QStringLiteral("Tovrin"));
  lifecycle_ = new LifecycleWatcher(*content_->window(), SessionBreadcrumb::instance(), {}, true, this);
  rearmAfterFirstFrame(root);
  // Set before the signal, so that a listener asking for the state finds it complete.
  state_ = State::complete;
  emit finished(true);
}

void AppStartup::showError(const QString& step, const QString& error) {
  setContent(new StartupErrorView(step, error, currentLogFile(DiagnosticsLog::instance())));
  state_ = State::failed;
  emit finished(false);
}

void AppStartup::setContent(QWidget* view) {
  // A layout that is already there is used again, and the view is added below what it holds.
  // Adding it also makes the content widget its parent, and so its owner.
  auto* column = qobject_cast<QVBoxLayout*>(content_->layout());
  if (column == nullptr) {
    column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
  }
  column->addWidget(view);
}

namespace {

// Runs `then` once, on the turn of the event loop after `view` is first painted.
class FirstFrameWatcher final : public QObject {
 public:
  // A child of the view, so it goes with the view if that is never painted; then_ is not run in
  // that case.
  FirstFrameWatcher(QWidget* view, std::function<void()> then) : QObject(view), then_(std::move(then)) {
    view->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // Removed at the first paint, since then_ is moved away below and must not be used twice.
      watched->removeEventFilter(this);
      // The filter sees the event before the view paints, so the zero timer puts the work after
      // the frame. Returning false lets the painting go on.
      QTimer::singleShot(0, std::move(then_));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

}  // namespace

void AppStartup::rearmAfterFirstFrame(QWidget* view) {
  // Nothing keeps the pointer: the watcher belongs to the view and deletes itself after the first
  // paint.
  new FirstFrameWatcher(view, [] { detach(Notifications::instance().rearmFromSettings()); });
}

}  // namespace tovrin::app
