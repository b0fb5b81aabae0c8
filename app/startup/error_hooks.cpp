/*
 * Routes Qt's serious messages and unawaited coroutine errors into the diagnostics log and the
 * usage counters. Qt takes a plain function pointer as its handler, so the log and the handler
 * installed before are kept in two process-wide atomics, which installErrorHandlers fills and the
 * hooks read, possibly on another thread.
 */
#include "startup/error_hooks.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <stdexcept>

#include "services/diagnostics/diagnostics_log.h"
#include "services/usage/usage.h"
#include "utils/uncaught_async_error.h"

namespace tovrin::app {
namespace {

std::atomic<DiagnosticsLog*> hookLog{nullptr};
std::atomic<QtMessageHandler> handlerBefore{nullptr};

// The usage counters belong to the UI thread; a message from another thread counts there.
void countOnUiThread(usage::UsageCounter counter) {
  QCoreApplication* application = QCoreApplication::instance();
  // Without an application object there is no UI thread to post to, so the message goes uncounted.
  if (application == nullptr) return;
  if (QThread::currentThread() == application->thread()) {
    usage::Usage::count(counter);
  } else {
    QMetaObject::invokeMethod(
        application, [counter] { usage::Usage::count(counter); }, Qt::QueuedConnection);
  }
}

void logFrameworkError(const QMessageLogContext& context, const QString& message) {
  DiagnosticsLog* log = hookLog.load();
  if (log == nullptr) return;
  const QVariant where = context.function != nullptr ? QVariant(QString::fromUtf8(context.function)) : QVariant();
  log->error(
      QStringLiteral("framework_error"), std::runtime_error(message.toStdString()),
      {{QStringLiteral("library"), QString::fromUtf8(context.category != nullptr ? context.category : "default")},
       {QStringLiteral("context"), where},
       {QStringLiteral("silent"), false}});
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // A message written while logging one (the log's own file errors) only goes on.
  thread_local bool inside = false;
  // The flag is per thread, so another thread's message is still logged meanwhile. If logging
  // message A makes the log write a critical message B, B is passed on and counted but not logged,
  // which stops the recursion.
  const bool isError = type == QtCriticalMsg || type == QtFatalMsg;
  if (isError && !inside) {
    inside = true;
    logFrameworkError(context, message);
    inside = false;
  }
  // Qt hands over its own default handler when none was installed before.
  if (const QtMessageHandler before = handlerBefore.load()) before(type, context, message);
  if (isError) countOnUiThread(usage::UsageCounter::frameworkError);
}

void onUncaughtAsyncError(std::exception_ptr error) {
  DiagnosticsLog* log = hookLog.load();
  try {
    // Rethrowing gives access to the exception's type and text; one not derived from
    // std::exception is logged with a fixed text instead.
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    if (log != nullptr) log->error(QStringLiteral("uncaught_async_error"), caught);
  } catch (...) {
    if (log != nullptr)
      log->error(QStringLiteral("uncaught_async_error"), std::runtime_error("an error of an unknown type"));
  }
  usage::Usage::count(usage::UsageCounter::uncaughtAsyncError);
}

}  // namespace

void installErrorHandlers(DiagnosticsLog& log) {
  // Stored before the hooks go in, so the first message they receive already finds a log.
  hookLog.store(&log);
  const QtMessageHandler current = qInstallMessageHandler(&onQtMessage);
  // On a repeated call Qt returns this very hook. Storing it would make onQtMessage call itself
  // without end, so the handler remembered earlier stays.
  if (current != &onQtMessage) handlerBefore.store(current);
  setUncaughtAsyncErrorHandler(&onUncaughtAsyncError);
}

}  // namespace tovrin::app
