#include "bridge/internal_failure.h"

namespace tovrin::bridge {

void abort_call(std::string message, SourceLocation where) { throw InternalFailure(std::move(message), where); }

void abort_call(std::string_view message, std::string_view cause, SourceLocation where) {
  std::string text(message);
  text += ": ";
  text += cause;
  throw InternalFailure(std::move(text), where);
}

}  // namespace tovrin::bridge
