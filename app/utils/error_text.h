// The text of a caught error, for console lines and messages that quote it.
#pragma once

#include <QString>
#include <exception>

namespace tovrin::app {

// The what() of a std::exception (read as local 8-bit text), else "an error of an unknown
// type". `error` must not be null. Thread-safe.
QString errorText(std::exception_ptr error);

}  // namespace tovrin::app
