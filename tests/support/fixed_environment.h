// An Environment (platform/environment.h) holding only the variables a test gives it.
#pragma once

#include <QMap>
#include <QString>

#include "platform/environment.h"

namespace tovrin::testing {

class FixedEnvironment final : public platform::Environment {
 public:
  explicit FixedEnvironment(QMap<QString, QString> variables = {}) : variables_(std::move(variables)) {}

  std::optional<QString> value(const QString& name) const override {
    const auto found = variables_.constFind(name);
    if (found == variables_.cend()) return std::nullopt;
    return *found;
  }

 private:
  QMap<QString, QString> variables_;
};

}  // namespace tovrin::testing
