// What the application does as it comes and goes, for the life of the process:
//
// - exit requested (the main window closed, the application quit, SIGTERM or SIGINT): the
//   breadcrumb marks a clean shutdown before the exit goes on (once per exit);
// - hidden (the application hidden, or its window minimised): the usage statistics are saved
//   and sent;
// - active again: the reminders are re-armed (they do that at most once an hour);
// - suspended (the application suspended, or the machine going to sleep, as logind announces
//   on the system bus): a clean shutdown is marked, since the process may never wake; back
//   from it, the breadcrumb is written again with its current phase.
//
// UI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace tovrin::app {

class SessionBreadcrumb;
class TerminationSignals;

class LifecycleWatcher final : public QObject {
  Q_OBJECT

 public:
  // What the moments do besides the breadcrumb; tests replace them.
  struct Actions {
    std::function<void()> resume;  // default: Notifications' rearmFromSettings, not awaited
    std::function<void()> hide;    // default: the usage statistics' appBackgrounded
    std::function<void()> quit;    // default: QCoreApplication::quit
  };

  // Watches `window` (its closing and minimising), the application's state, the system bus's
  // sleep announcements and, when `watchSignals`, SIGTERM and SIGINT (one watcher per process
  // may). `breadcrumb` must outlive the watcher.
  LifecycleWatcher(QWidget& window, SessionBreadcrumb& breadcrumb, Actions actions, bool watchSignals,
                   QObject* parent = nullptr);
  ~LifecycleWatcher() override;

  // The moments, as the sources above report them.
  void applicationStateChanged(Qt::ApplicationState state);
  void exitRequested();

 public slots:
  // logind's PrepareForSleep: true before the machine sleeps, false after it woke.
  void sleepAnnounced(bool goingToSleep);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pause();
  void comeBack();

  SessionBreadcrumb& breadcrumb_;
  Actions actions_;
  QPointer<QWidget> window_;
  std::unique_ptr<TerminationSignals> signals_;
  bool paused_ = false;
  bool hidden_ = false;
  bool exiting_ = false;
};

}  // namespace tovrin::app
