// Whether a folder the user chose can be opened for a scan: a scan of a folder it cannot list
// would find nothing and say nothing. Any thread (it touches the file system: keep it off the
// UI thread).
#pragma once

#include <QString>
#include <optional>

namespace tovrin::app {

// The system's reason `path` cannot be opened as a folder ("Permission denied", "Not a
// directory", "No such file or directory"), or none when it can.
std::optional<QString> folderOpenFailure(const QString& path);

}  // namespace tovrin::app
