/*
 * Answers Environment lookups from the process's own variables through Qt.
 */
#include "platform/environment.h"

#include <QtGlobal>

namespace tovrin::platform {

namespace {

class ProcessEnvironment final : public Environment {
 public:
  std::optional<QString> value(const QString& name) const override {
    const QByteArray key = name.toLocal8Bit();
    // Asked first so that a variable set to nothing gives an empty text, not nullopt.
    if (!qEnvironmentVariableIsSet(key.constData())) return std::nullopt;
    return qEnvironmentVariable(key.constData());
  }
};

}  // namespace

const Environment& Environment::system() {
  static const ProcessEnvironment environment;
  return environment;
}

}  // namespace tovrin::platform
