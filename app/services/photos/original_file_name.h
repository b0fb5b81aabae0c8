// The name shown for a photo. Photos-library photos are scanned as export-cache copies named
// after their asset ids, which mean nothing to a user: for them the host's original file name
// is looked up. A plain file shows its own name and a short folder text ("~/Pictures/2023").
//
// Each path is looked up once per process: the first request starts the lookup, requests
// made while it runs share it, and its answer stays (even if the library later answers
// otherwise). UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QHash>
#include <QString>
#include <optional>

#include "platform/environment.h"
#include "services/photos/photo_origin.h"

namespace tovrin::app {

struct OriginalFileName {
  QString name;
  std::optional<QString> folder;  // where a plain file lies; none for library photos
  PhotoOrigin origin = PhotoOrigin::file;

  bool operator==(const OriginalFileName&) const = default;
};

// The name of a plain file: its last component, and its folder as "~/<relative>" when it lies
// strictly inside a non-empty HOME (compared by path components), "~" when it is HOME itself,
// else the absolute folder. Thread-safe.
OriginalFileName fileNameFromFilesystemPath(const QString& path, const platform::Environment& environment);

class OriginalFileNames {
 public:
  // `environment` (for HOME) must outlive the lookups.
  explicit OriginalFileNames(const platform::Environment& environment = platform::Environment::system());
  OriginalFileNames(const OriginalFileNames&) = delete;
  OriginalFileNames& operator=(const OriginalFileNames&) = delete;

  // The process's names; made at first use, never destroyed.
  static OriginalFileNames& instance();

  // The name of the photo at `path`: the library's original name for a library copy, else the
  // fallback (a plain file: fileNameFromFilesystemPath; a library copy the library has no name
  // for, or whose lookup failed: the copy's own file name, no folder, its origin). Never
  // throws.
  QCoro::Task<OriginalFileName> resolve(QString path);

 private:
  QFuture<OriginalFileName> startLookup(const QString& path);

  const platform::Environment& environment_;
  QHash<QString, QFuture<OriginalFileName>> lookups_;  // never cleared
};

// OriginalFileNames::instance().resolve(path).
QCoro::Task<OriginalFileName> resolveOriginalFileName(QString path);

}  // namespace tovrin::app
