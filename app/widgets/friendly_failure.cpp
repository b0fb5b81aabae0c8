/*
 * Rethrows the stored exception to find out its type, then has the diagnostics service word it.
 */
#include "widgets/friendly_failure.h"

#include <stdexcept>

namespace tovrin::app {

QString friendlyText(DiagnosticsService& diagnostics, const QString& where, std::exception_ptr failure) {
  try {
    // failure must not be null: rethrowing an empty pointer is undefined.
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return diagnostics.friendlyError(where, error);
  } catch (...) {
    return diagnostics.friendlyError(where, std::runtime_error("unknown failure"));
  }
}

}  // namespace tovrin::app
