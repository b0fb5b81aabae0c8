#include "platform/process_runner.h"

#include <signal.h>
#include <unistd.h>

#include <QMetaObject>
#include <QProcess>
#include <QTimer>
#include <coroutine>
#include <memory>

namespace tovrin::platform {

namespace {

// How long a killed process group gets to be reaped.
constexpr std::chrono::milliseconds kReapLimit{5000};

// Awaits the end of a process: it finished, it failed to start, or `limit` passed. The
// coroutine resumes on a later turn of the event loop, never inside a QProcess signal, so it
// may destroy the process at once. Movable, as QCoro takes awaitables by value.
class ProcessEnd {
 public:
  ProcessEnd(QProcess& process, std::chrono::milliseconds limit)
      : process_(process), timer_(std::make_unique<QTimer>()) {
    timer_->setSingleShot(true);
    timer_->setInterval(limit);
  }

  bool await_ready() const { return process_.state() == QProcess::NotRunning; }
  void await_suspend(std::coroutine_handle<> waiter) {
    waiter_ = waiter;
    QObject::connect(&process_, &QProcess::finished, timer_.get(), [this] { wake(); });
    QObject::connect(&process_, &QProcess::errorOccurred, timer_.get(), [this](QProcess::ProcessError error) {
      if (error == QProcess::FailedToStart) wake();
    });
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { wake(); });
    timer_->start();
  }
  // True when the process ended (or never started) before the limit.
  bool await_resume() const { return process_.state() == QProcess::NotRunning; }

 private:
  void wake() {
    timer_->stop();
    QObject::disconnect(&process_, nullptr, timer_.get(), nullptr);
    QObject::disconnect(timer_.get(), nullptr, timer_.get(), nullptr);
    QMetaObject::invokeMethod(
        timer_.get(), [waiter = waiter_] { waiter.resume(); }, Qt::QueuedConnection);
  }

  QProcess& process_;
  std::unique_ptr<QTimer> timer_;
  std::coroutine_handle<> waiter_;
};

class SystemProcessRunner final : public ProcessRunner {
 public:
  QCoro::Task<ProcessResult> run(QString program, QStringList arguments, std::chrono::milliseconds limit) override {
    ProcessResult result;
    QProcess process;
    // Its own process group, so the kill at the limit also reaches what it started.
    process.setChildProcessModifier([] { setpgid(0, 0); });
    process.start(program, arguments, QIODevice::ReadOnly);
    ProcessEnd end(process, limit);
    const bool ended = co_await std::move(end);
    if (!ended) {
      ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
      process.kill();
      ProcessEnd reaped(process, kReapLimit);
      co_await std::move(reaped);
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    if (!ended) {
      result.outcome = ProcessResult::Outcome::timedOut;
    } else if (process.error() == QProcess::FailedToStart) {
      result.outcome = ProcessResult::Outcome::failedToStart;
    } else if (process.exitStatus() == QProcess::CrashExit) {
      result.outcome = ProcessResult::Outcome::crashed;
    } else {
      result.outcome = ProcessResult::Outcome::exited;
      result.exitCode = process.exitCode();
    }
    co_return result;
  }

  bool startDetached(QString program, QStringList arguments) override {
    return QProcess::startDetached(program, arguments);
  }
};

}  // namespace

ProcessRunner& ProcessRunner::system() {
  static SystemProcessRunner runner;
  return runner;
}

}  // namespace tovrin::platform
