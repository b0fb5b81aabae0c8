// A named channel between the user interface and the host, as both sides use it: the side
// that answers installs a handler, the other side invokes methods and awaits the answers.
//
//   MethodChannel thermal(channels::thermal::kName);
//   QCoro::Task<QVariant> asking = thermal.invokeMethod(channels::thermal::kThermalState);
//   const QVariant state = co_await asking;
//
// A MethodChannel is a light handle: copies name the same channel of the same registry.
// Threads: the UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QVariant>

#include "platform/method_channel_registry.h"

namespace tovrin::platform {

class MethodChannel {
 public:
  // A channel of `registry` (the process's by default), which must outlive the channel.
  explicit MethodChannel(QString name, MethodChannelRegistry& registry = MethodChannelRegistry::instance());

  const QString& name() const { return name_; }

  // Installs the handler answering this channel's calls (an empty one removes it).
  void setMethodCallHandler(MethodCallHandler handler) const;

  // Calls `method` with `arguments` (a codec value, codec_value.h) and completes later, on the
  // UI thread, with the handler's value. Throws PlatformException when the handler answers
  // with an error, MethodNotImplementedException when no handler is installed or it does not
  // know the method, and std::invalid_argument, without sending, for arguments that are no codec value.
  QCoro::Task<QVariant> invokeMethod(QString method, QVariant arguments = {}) const;

  // Sends `method` with `arguments` and forgets it: whatever the far side answers, an error
  // and "not implemented" included, is dropped. For notifications such as the host's
  // "openSettings". Throws std::invalid_argument, without sending, for arguments that are no
  // codec value.
  void invokeMethodWithoutReply(QString method, QVariant arguments = {}) const;

 private:
  void requireCodecArguments(const QString& method, const QVariant& arguments) const;

  QString name_;
  MethodChannelRegistry* registry_;
};

}  // namespace tovrin::platform
