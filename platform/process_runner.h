// The seam for child processes (df, findmnt, xdg-open, the desktop's settings, ...). A
// program is started directly with its arguments, never through a shell, so no argument is
// ever interpreted; one that is run is killed, with every process it started in its group,
// when it outlives its time limit.
#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>

namespace tovrin::platform {

struct ProcessResult {
  enum class Outcome {
    exited,         // ran to its end; exitCode holds its status
    failedToStart,  // no such program, or not executable
    crashed,        // ended by a signal it did not get from us
    timedOut,       // killed at its time limit
  };

  Outcome outcome = Outcome::failedToStart;
  int exitCode = -1;          // of `exited`
  QByteArray standardOutput;  // what it wrote before it ended
  QByteArray standardError;

  // Exited with status 0.
  bool succeeded() const { return outcome == Outcome::exited && exitCode == 0; }
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;

  // Runs `program` (a name looked up in PATH, or a path) with `arguments` and completes, on
  // the calling (UI) thread, once it has ended, without blocking the event loop meanwhile.
  // Never throws: every failure is an outcome. A killed process is reaped before this
  // completes, so none is left behind.
  virtual QCoro::Task<ProcessResult> run(QString program, QStringList arguments, std::chrono::milliseconds limit) = 0;

  // Starts `program` with `arguments` detached from this process: it is neither waited for
  // nor killed, and outlives the application. Answers whether it started (false for no such
  // program). Never throws.
  virtual bool startDetached(QString program, QStringList arguments) = 0;

  // The process's runner of real programs; lives as long as the process.
  static ProcessRunner& system();
};

}  // namespace tovrin::platform
