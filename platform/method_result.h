// What a method-channel handler answers: a value, an error, or "not implemented".
#pragma once

#include <QString>
#include <QVariant>

namespace tovrin::platform {

struct MethodResult {
  enum class Kind { value, error, notImplemented };

  static MethodResult success(QVariant value) { return {Kind::value, std::move(value), {}, {}}; }
  static MethodResult failure(QString code, QString message) {
    return {Kind::error, {}, std::move(code), std::move(message)};
  }
  static MethodResult notImplemented() { return {Kind::notImplemented, {}, {}, {}}; }

  Kind kind = Kind::notImplemented;
  QVariant value;        // the reply of `value`, a codec value (codec_value.h)
  QString errorCode;     // of `error`
  QString errorMessage;  // of `error`
};

}  // namespace tovrin::platform
