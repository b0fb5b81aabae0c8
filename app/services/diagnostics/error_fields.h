// The fields of a logged error: "errorType" (the error's demangled dynamic type), "error" (its
// what()), "stack" (the condensed stack trace, only when one is given), then the caller's
// fields, a caller's key replacing a built-in one in its place.
#pragma once

#include <QString>
#include <exception>
#include <optional>

#include "services/diagnostics/log_fields.h"

namespace tovrin::app {

// At most this many lines of a stack trace are kept.
inline constexpr qsizetype kStackMaxLines = 24;

// The stack trace on one line: its lines that are not blank joined by " | "; past
// kStackMaxLines lines, the first of them followed by " | ...+N more" (N lines left out).
QString condenseStack(const QString& stack);

// The demangled name of `error`'s dynamic type, such as "std::runtime_error".
QString errorTypeName(const std::exception& error);

LogFields errorFields(const std::exception& error, const std::optional<QString>& stack, const LogFields& fields);

}  // namespace tovrin::app
