#include "host/single_instance.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QtGlobal>

namespace tovrin::host {

namespace {

// The whole conversation: a later launch sends the request, the running one the answer.
constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaisedAnswer[] = "raised\n";
constexpr qint64 kLongestLine = 64;
// How often a later launch knocks again while the running one does not listen yet.
constexpr std::chrono::milliseconds kRetryPause{50};

QString namedForUser(const QString& folder, const char* suffix) {
  return QDir(folder).filePath(QStringLiteral("tovrin-%1.%2").arg(::getuid()).arg(QLatin1String(suffix)));
}

int remainingMs(const QDeadlineTimer& deadline) { return int(qMax<qint64>(0, deadline.remainingTime())); }

}  // namespace

QString SingleInstance::defaultFolder() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), socketPath_(namedForUser(folder, "socket")), lock_(namedForUser(folder, "lock")) {
  // The lock is held for the whole run: only a gone process makes it stale, never its age.
  lock_.setStaleLockTime(0);
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptLaunches);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Launch SingleInstance::claim(std::chrono::milliseconds patience) {
  if (lock_.tryLock(0)) return Launch::first;
  if (lock_.error() == QLockFile::LockFailedError) return handOver(patience);
  qWarning("Tovrin: no lock of the running instance can be made beside %s; starting anyway", qPrintable(socketPath_));
  return Launch::first;
}

bool SingleInstance::listen() {
  // A socket left by a gone instance: the lock this process holds says nobody listens on it.
  QLocalServer::removeServer(socketPath_);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (server_.listen(socketPath_)) return true;
  qWarning("Tovrin: later launches cannot reach this one: %s", qPrintable(server_.errorString()));
  return false;
}

SingleInstance::Launch SingleInstance::handOver(std::chrono::milliseconds patience) const {
  const QDeadlineTimer deadline(patience);
  do {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (socket.waitForConnected(remainingMs(deadline))) {
      socket.write(kRaiseRequest);
      while (!socket.canReadLine() && socket.waitForReadyRead(remainingMs(deadline))) {
      }
      if (socket.readLine(kLongestLine) == kRaisedAnswer) return Launch::handedOver;
    }
    // Not listening yet (its window is still being made), or the answer did not come.
    QThread::msleep(static_cast<unsigned long>(kRetryPause.count()));
  } while (!deadline.hasExpired());
  return Launch::unanswered;
}

void SingleInstance::acceptLaunches() {
  while (QLocalSocket* launch = server_.nextPendingConnection()) {
    connect(launch, &QLocalSocket::disconnected, launch, &QObject::deleteLater);
    connect(launch, &QLocalSocket::readyRead, this, [this, launch] { answer(*launch); });
  }
}

void SingleInstance::answer(QLocalSocket& launch) {
  if (!launch.canReadLine()) {
    // Anything longer than a request is not one.
    if (launch.bytesAvailable() > kLongestLine) launch.abort();
    return;
  }
  if (launch.readLine(kLongestLine) == kRaiseRequest) {
    emit raiseRequested();
    launch.write(kRaisedAnswer);
    launch.flush();
  }
  launch.disconnectFromServer();
}

}  // namespace tovrin::host
