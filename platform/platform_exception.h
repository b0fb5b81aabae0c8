// The two ways a method-channel call fails on the far side: the handler answered with an
// error, or nothing implements the method. Callers catch these apart from every other
// failure (an error of their own code, a bad reply value).
#pragma once

#include <QString>
#include <QVariant>
#include <stdexcept>

namespace tovrin::platform {

// An error answer of a channel handler: a code (such as "bad_args"), a message and details,
// which the handlers of this system always leave null.
class PlatformException : public std::runtime_error {
 public:
  PlatformException(QString code, QString message, QVariant details = {});

  const QString& code() const { return code_; }
  const QString& message() const { return message_; }
  const QVariant& details() const { return details_; }

 private:
  QString code_;
  QString message_;
  QVariant details_;
};

// The answer to a method that the channel's handler does not know, or to any call on a
// channel that has no handler installed.
class MethodNotImplementedException : public std::runtime_error {
 public:
  MethodNotImplementedException(const QString& channel, const QString& method);

  const QString& channel() const { return channel_; }
  const QString& method() const { return method_; }

 private:
  QString channel_;
  QString method_;
};

}  // namespace tovrin::platform
