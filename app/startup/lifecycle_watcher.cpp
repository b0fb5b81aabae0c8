/*
 * Reduces four sources (window events, application state, sleep announcements and termination
 * signals) to a few moments that update the breadcrumb and run replaceable actions. The sources
 * can report the same moment twice, so flags absorb repeats: paused_ pairs each pause with one
 * return, hidden_ holds back further hide actions until the application is active, and exiting_
 * lets only the first exit request through.
 */
#include "startup/lifecycle_watcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QGuiApplication>

#include "services/diagnostics/diagnostics_log.h"
#include "services/diagnostics/session_breadcrumb.h"
#include "services/notifications/notifications.h"
#include "services/usage/usage.h"
#include "startup/termination_signals.h"
#include "utils/detached_task.h"

namespace tovrin::app {
namespace {

// Fills only the empty actions, so a test can replace one and keep the rest; afterwards each can
// be called without a check.
LifecycleWatcher::Actions withDefaults(LifecycleWatcher::Actions actions) {
  if (!actions.resume) actions.resume = [] { detach(Notifications::instance().rearmFromSettings()); };
  if (!actions.hide) actions.hide = [] { usage::Usage::appBackgrounded(); };
  if (!actions.quit) actions.quit = [] { QCoreApplication::quit(); };
  return actions;
}

}  // namespace

LifecycleWatcher::LifecycleWatcher(QWidget& window, SessionBreadcrumb& breadcrumb, Actions actions, bool watchSignals,
                                   QObject* parent)
    : QObject(parent), breadcrumb_(breadcrumb), actions_(withDefaults(std::move(actions))), window_(&window) {
  window.installEventFilter(this);
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(application, &QGuiApplication::applicationStateChanged, this, &LifecycleWatcher::applicationStateChanged);
    connect(application, &QCoreApplication::aboutToQuit, this, &LifecycleWatcher::exitRequested);
  }
  // Without a system bus (or logind) there is simply no announcement.
  QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
                                       QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                       QStringLiteral("PrepareForSleep"), this, SLOT(sleepAnnounced(bool)));
  if (watchSignals) {
    try {
      signals_ = std::make_unique<TerminationSignals>([this] {
        // The mark is made before quitting. The aboutToQuit signal that follows calls
        // exitRequested again, and exiting_ turns that call into nothing.
        exitRequested();
        actions_.quit();
      });
    } catch (const std::exception& error) {
      // The application runs on; a signal then ends it the default way, without the mark.
      DiagnosticsLog::instance().error(QStringLiteral("termination_signals"), error, {}, QStringLiteral("warn"));
    }
  }
}

LifecycleWatcher::~LifecycleWatcher() = default;

void LifecycleWatcher::applicationStateChanged(Qt::ApplicationState state) {
  switch (state) {
    case Qt::ApplicationActive:
      // Only the active state clears hidden_: hidden, inactive, hidden runs the hide action once,
      // while hidden, active, hidden runs it twice.
      hidden_ = false;
      comeBack();
      actions_.resume();
      break;
    case Qt::ApplicationInactive:
      // Ends a pause, but leaves the resume action to the active state.
      comeBack();
      break;
    case Qt::ApplicationHidden:
      if (!std::exchange(hidden_, true)) actions_.hide();
      break;
    case Qt::ApplicationSuspended:
      pause();
      break;
  }
}

void LifecycleWatcher::sleepAnnounced(bool goingToSleep) {
  if (goingToSleep) {
    pause();
  } else {
    comeBack();
    // Waking runs the resume action directly, without waiting for a change to the active state.
    actions_.resume();
  }
}

void LifecycleWatcher::exitRequested() {
  if (std::exchange(exiting_, true)) return;
  breadcrumb_.markCleanShutdown();
}

bool LifecycleWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::Close) exitRequested();
    // This event also comes when the window is maximised or restored, hence the check. Minimising
    // takes the same path as hiding, so when both are reported the hide action still runs once.
    if (event->type() == QEvent::WindowStateChange && window_->isMinimized()) {
      applicationStateChanged(Qt::ApplicationHidden);
    }
  }
  // Events are only observed; returning false lets the window handle its closing or minimising as
  // usual.
  return false;
}

void LifecycleWatcher::pause() {
  if (std::exchange(paused_, true)) return;
  breadcrumb_.markCleanShutdown();
}

void LifecycleWatcher::comeBack() {
  // Without a preceding pause, as when the window merely regains the focus, nothing is written.
  if (!std::exchange(paused_, false)) return;
  breadcrumb_.setPhase(breadcrumb_.phase());
}

}  // namespace tovrin::app
