// The in-process stand-in for the host's channel messenger: one handler per channel name,
// installed by whichever side answers that channel (the host for "tovrin_app/...", the user
// interface for "tovrin/mac_menu"), and the delivery of calls and replies through the UI
// thread's event loop.
//
// Threads: create, install handlers and send on the UI thread (the thread of the
// QCoreApplication). A handler may answer from any thread. Both the call to the handler and
// the caller's reply callback run later on the UI thread, never inside `send`.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/method_call.h"
#include "platform/method_reply.h"
#include "platform/method_result.h"

namespace tovrin::platform {

// Receives each call of its channel with the slot for its answer (method_reply.h).
using MethodCallHandler = std::function<void(const MethodCall& call, MethodReply reply)>;

class MethodChannelRegistry : public QObject {
 public:
  // The process's registry, made on first use on the UI thread and never destroyed. Tests
  // make registries of their own.
  static MethodChannelRegistry& instance();

  MethodChannelRegistry() = default;
  MethodChannelRegistry(const MethodChannelRegistry&) = delete;
  MethodChannelRegistry& operator=(const MethodChannelRegistry&) = delete;

  // Installs `handler` for `channel`, replacing any earlier one; an empty handler removes it.
  // Calls already sent but not yet handled go to the handler installed when they are handled.
  void setHandler(const QString& channel, MethodCallHandler handler);
  bool hasHandler(const QString& channel) const;

  // Sends `call` on `channel`. On a later turn of the event loop the channel's handler gets
  // the call; without a handler the answer is "not implemented". `onReply` then runs once, on
  // the UI thread, with the answer. Calls and replies still pending when the registry is
  // destroyed are dropped.
  void send(const QString& channel, MethodCall call, std::function<void(MethodResult)> onReply);

 private:
  void handle(const QString& channel, const MethodCall& call, const std::function<void(MethodResult)>& onReply);

  QHash<QString, MethodCallHandler> handlers_;
};

}  // namespace tovrin::platform
