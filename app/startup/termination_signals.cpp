/*
 * Carries a signal from the handler to the event loop through a non-blocking socket pair. The
 * handler writes one byte, the notifier sees the other end readable and runs drain, which calls
 * onSignal_. The sockets are process-wide because the handler receives no context, and their -1
 * also marks that nobody is watching.
 */
#include "startup/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>

namespace tovrin::app {
namespace {

// [0] written by the handler, [1] read by the event loop; -1 while no instance lives.
int signalSockets[2] = {-1, -1};

// May interrupt any code, so it calls just write, which is async-signal-safe, and puts errno back
// for the code it interrupted.
void onTerminationSignal(int) {
  const int savedErrno = errno;
  const char byte = 1;
  // A full socket already holds a wake-up; losing this byte loses nothing.
  [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
  errno = savedErrno;
}

void setHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (::sigaction(signal, &action, nullptr) != 0) throw std::system_error(errno, std::generic_category(), "sigaction");
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
  if (signalSockets[0] != -1) throw std::logic_error("the termination signals are already watched");
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSockets) != 0) {
    signalSockets[0] = signalSockets[1] = -1;
    throw std::system_error(errno, std::generic_category(), "socketpair");
  }
  notifier_ = std::make_unique<QSocketNotifier>(signalSockets[1], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::drain);
  // The handlers come last, since a signal may arrive at once and needs the sockets.
  setHandler(SIGTERM, &onTerminationSignal);
  setHandler(SIGINT, &onTerminationSignal);
}

// The handlers go first: one running after the close would write to a closed or reused descriptor.
TerminationSignals::~TerminationSignals() {
  ::signal(SIGTERM, SIG_DFL);
  ::signal(SIGINT, SIG_DFL);
  notifier_.reset();
  ::close(signalSockets[0]);
  ::close(signalSockets[1]);
  signalSockets[0] = signalSockets[1] = -1;
}

// Reads until the socket is empty, so signals that arrived together give one call.
void TerminationSignals::drain() {
  char bytes[16];
  while (::read(signalSockets[1], bytes, sizeof bytes) > 0) {
  }
  onSignal_();
}

}  // namespace tovrin::app
