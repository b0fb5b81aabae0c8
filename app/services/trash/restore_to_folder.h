// Restoring a trashed photo into a folder the user picks: the stored file is copied under a
// free name, never over an existing file, and the copy is verified byte for byte before the
// caller may remove the trash entry.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>
#include <stdexcept>
#include <string>

namespace tovrin::app {

// A file-system failure of the restore, naming the file it concerns.
class RestoreFileError : public std::runtime_error {
 public:
  RestoreFileError(const std::string& message, QString path) : std::runtime_error(message), path_(std::move(path)) {}
  const QString& path() const { return path_; }

 private:
  QString path_;
};

// The message of a copy that differs from its source.
inline constexpr char kCopyMismatchMessage[] = "copy does not match the trash copy";

// The first path in `folder` at which nothing exists (links followed): `name`, then
// "stem (2).ext", "stem (3).ext", ...; a name without extension takes the counter at its end.
// Thread-safe (it only looks).
QString _freeName(const QString& folder, const QString& name);

// Whether the two files hold the same bytes: equal lengths, then both read in step, 1 MiB at
// a time. Throws RestoreFileError when either cannot be opened or read; both are closed in
// every case. Blocking; any thread.
bool sameBytes(const QString& a, const QString& b);

// How a copy is compared with its source; `sameBytes` unless a test injects another.
using CopyComparison = std::function<bool(const QString& source, const QString& copy)>;

// Copies `source` into `folder` under `_freeName(folder, name)` and answers the copy's path.
// The target is created exclusively (never through a link, never over a file); when a file
// appears at the chosen name meanwhile, the next free name is taken. The source's
// modification time is carried over when possible. A failed copy, a failed comparison, or a
// copy that differs (RestoreFileError with kCopyMismatchMessage) leaves no target behind and
// throws. The file work runs on a worker; UI thread.
QCoro::Task<QString> copyVerifiedToFolder(QString source, QString folder, QString name,
                                          CopyComparison compare = sameBytes);

}  // namespace tovrin::app
