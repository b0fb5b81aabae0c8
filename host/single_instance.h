// One running Tovrin per user. The first launch claims the instance: it holds a lock file in
// the user's runtime folder for as long as it runs and, once its window exists, listens on a
// local socket beside it. A later launch finds the lock held, asks the running one over the
// socket to raise its window, waits for the answer and exits. The lock of a process that is
// gone (a crash, a kill) is stale: the next launch takes it over and replaces the socket the
// gone process left behind.
//
//   SingleInstance instance;
//   if (instance.claim() != SingleInstance::Launch::first) return 0;
//   ... make the window, connect raiseRequested ...
//   instance.listen();
//
// Threads: the thread that made it, which runs an event loop while it serves later launches.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <chrono>

class QLocalSocket;

namespace tovrin::host {

class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  enum class Launch {
    first,       // this process runs the application
    handedOver,  // the running instance raised its window; this launch has nothing more to do
    unanswered,  // an instance runs but did not answer in time (still starting, or hung)
  };

  // The user's runtime folder (XDG_RUNTIME_DIR), else the temporary folder.
  static QString defaultFolder();

  // The instance of this user whose lock and socket are in `folder` ("tovrin-<uid>.lock",
  // "tovrin-<uid>.socket").
  explicit SingleInstance(const QString& folder = defaultFolder(), QObject* parent = nullptr);
  ~SingleInstance() override;

  // Claims the instance, else hands over to the one that holds it, waiting at most `patience`
  // for it to answer. A folder where no lock can be made (missing, not writable) leaves
  // nothing to guard: the launch runs as the first, with a warning on stderr.
  Launch claim(std::chrono::milliseconds patience = std::chrono::seconds(10));

  // After a claim answered `first`: serves later launches, each of which emits raiseRequested.
  // False when the socket cannot be made (later launches then find no answer).
  bool listen();

  const QString& socketPath() const { return socketPath_; }

 signals:
  // A later launch asked for the running window.
  void raiseRequested();

 private:
  Launch handOver(std::chrono::milliseconds patience) const;
  void acceptLaunches();
  void answer(QLocalSocket& launch);

  const QString socketPath_;
  QLockFile lock_;
  QLocalServer server_;
};

}  // namespace tovrin::host
