// The seam for environment variables (APP_SANDBOX_CONTAINER_ID, HOME, XDG_*, ...): services
// take an Environment, tests hand them a fixed one.
#pragma once

#include <QString>
#include <optional>

namespace tovrin::platform {

class Environment {
 public:
  virtual ~Environment() = default;
  // The variable's value, read afresh at each call; nullopt when it is not set (a variable
  // set to the empty text is set). Thread-safe.
  virtual std::optional<QString> value(const QString& name) const = 0;

  bool contains(const QString& name) const { return value(name).has_value(); }

  // The process's environment; lives as long as the process.
  static const Environment& system();
};

}  // namespace tovrin::platform
