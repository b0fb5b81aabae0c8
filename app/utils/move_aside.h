// Keeping a damaged file: it is moved aside, never overwritten, before anything new is saved
// under its name.
#pragma once

#include <QString>
#include <optional>

namespace tovrin::app {

// Moves the file at `path` to the first free name "<path>.damaged", "<path>.damaged-2", ...
// and answers that name; nullopt when it could not be moved. Thread-safe.
std::optional<QString> moveAside(const QString& path);

}  // namespace tovrin::app
