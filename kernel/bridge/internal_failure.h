// Ending the running API call with a failure: the API layer's way of raising
// the library's InternalFailure (core/internal_failure.h).
#pragma once

#include <string>
#include <string_view>

#include "core/internal_failure.h"

namespace tovrin {
struct IoError;
struct StoreError;
}  // namespace tovrin

namespace tovrin::bridge {

// Ends the running API call with `message`. Thread-safe.
[[noreturn]] void abort_call(std::string message, SourceLocation where = SourceLocation::current());

// Ends the running API call with "<message>: <cause>", the form used when a
// database or file error stops an operation.
[[noreturn]] void abort_call(std::string_view message, std::string_view cause,
                             SourceLocation where = SourceLocation::current());

// Ends the running API call because of a file or database error: with a
// StorageCondition (a declared error) when the error is the state of the
// user's storage, else as abort_call(message, the error's description).
[[noreturn]] void stop_call(std::string_view message, const IoError& cause,
                            SourceLocation where = SourceLocation::current());
[[noreturn]] void stop_call(std::string_view message, const StoreError& cause,
                            SourceLocation where = SourceLocation::current());

}  // namespace tovrin::bridge
