/*
 * Refuses an unknown method before the handler returns, but queues the one real answer on the
 * application object's event loop.
 */
#include "host/app_store_receipt_channel.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "platform/channel_names.h"
#include "platform/method_channel.h"

namespace tovrin::host {

namespace receipt_names = platform::channels::app_store_receipt;

void handleAppStoreReceiptCall(const platform::MethodCall& call, platform::MethodReply reply) {
  if (call.method != QLatin1String(receipt_names::kEnvironment)) return reply.notImplemented();
  // The lambda holds its own copy of reply because the parameter is gone when the event loop runs
  // it.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [reply] { reply.success(QStringLiteral("unknown")); }, Qt::QueuedConnection);
}

void registerAppStoreReceiptChannel(platform::MethodChannelRegistry& registry) {
  platform::MethodChannel(QString::fromLatin1(receipt_names::kName), registry)
      .setMethodCallHandler(handleAppStoreReceiptCall);
}

}  // namespace tovrin::host
