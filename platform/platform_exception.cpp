/*
 * Composes the what() text of both channel exceptions and keeps its parts as separate fields.
 */
#include "platform/platform_exception.h"

namespace tovrin::platform {

// The base is initialised first, so the text is made before `code` and `message` are moved from.
PlatformException::PlatformException(QString code, QString message, QVariant details)
    : std::runtime_error(QStringLiteral("PlatformException(%1, %2)").arg(code, message).toStdString()),
      code_(std::move(code)),
      message_(std::move(message)),
      details_(std::move(details)) {}

MethodNotImplementedException::MethodNotImplementedException(const QString& channel, const QString& method)
    : std::runtime_error(
          QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel).toStdString()),
      channel_(channel),
      method_(method) {}

}  // namespace tovrin::platform
