// SIGTERM and SIGINT turned into a call on the UI thread: the signal handler only writes a
// byte into a socket pair, and the event loop, seeing it readable, calls the function. One
// instance per process; the handlers stay installed while it lives and are reset to the
// default when it goes.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tovrin::app {

class TerminationSignals final : public QObject {
  Q_OBJECT

 public:
  // Calls `onSignal` on this object's thread for every SIGTERM or SIGINT that arrives.
  // Throws std::system_error when the socket pair or the handlers cannot be set up, and
  // std::logic_error when another instance lives.
  explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
  ~TerminationSignals() override;

 private:
  void drain();

  std::function<void()> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tovrin::app
