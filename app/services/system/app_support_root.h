// The application-support folder: where the services keep their own files (the diagnostics
// logs, the drive records, the export cache), apart from the analysis library's data folder.
//
// The path is remembered once, by the start-up step "app_support_root" (`init`); until then
// it is unset, and the services that test whether a path lies in one of their caches answer
// false. The folder itself is created by whoever first writes into it.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>

namespace tovrin::app {

class AppSupportRoot {
 public:
  // The remembered folder; nullopt until `init` has run. Thread-safe.
  static std::optional<QString> path();

  // Remembers `platformFolder()` when no folder is remembered yet; a later call changes
  // nothing. Completes at once; never throws. Called on the UI thread.
  static QCoro::Task<> init();

  // The platform's application-support folder of organisation "QuorvelWorks" and
  // application "Tovrin": QStandardPaths' AppDataLocation for those names, that is
  // $XDG_DATA_HOME (else ~/.local/share) + "/QuorvelWorks/Tovrin", whatever names the
  // running QCoreApplication carries. Evaluated afresh at each call. Thread-safe.
  static QString platformFolder();

  // Tests only: remembers `folder`, or forgets the path when it is nullopt.
  static void setForTesting(const std::optional<QString>& folder);

  AppSupportRoot() = delete;
};

}  // namespace tovrin::app
