// Why a scan skipped a file or a folder, in words a user understands: the library reports the
// decoder's or the system's own text ("Not a JPEG file: starts with 0x2b 0x77", "Permission
// denied (os error 13)"), which is sorted here into a few kinds, one sentence each. The raw
// text stays with the row (its tooltip) for whoever needs the detail. Any thread.
#pragma once

#include <QString>
#include <string_view>

namespace tovrin {
class AppLocalizations;
}

namespace tovrin::app {

enum class SkippedFileReason {
  folderNoPermission,
  folderUnreadable,
  fileNoPermission,
  fileUnreadable,
  tooLarge,
  noPreview,
  damaged,  // anything else a decoder refused: damaged, cut short, or not the format its name says
};

// The kind of `message`, the library's text for a skipped path; `isFolder` when that path is
// a folder (a walk that could not open it).
SkippedFileReason skippedFileReason(std::string_view message, bool isFolder);

// The sentence for `reason`.
QString skippedFileReasonText(SkippedFileReason reason, const AppLocalizations& texts);

}  // namespace tovrin::app
