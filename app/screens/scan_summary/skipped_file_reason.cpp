/*
 * Sorts the raw error text of a skipped path into a kind by plain substring and prefix tests, then
 * turns a kind into one catalogue sentence. The two steps are separate calls and share no state: a
 * caller feeds the result of the first into the second. The tests overlap, so their order decides
 * the kind and the first match wins. Text that matches none of them counts as damaged for a file
 * and as unreadable for a folder.
 */
#include "screens/scan_summary/skipped_file_reason.h"

#include "l10n/app_localizations.h"
#include "utils/catalogue_text.h"

namespace tovrin::app {
namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The system's "(os error N)" texts for a refused permission: EACCES and EPERM.
bool isPermissionRefused(std::string_view message) {
  // The closing parenthesis is part of the match: without it "(os error 1" would also accept "(os
  // error 17)".
  return contains(message, "(os error 13)") || contains(message, "(os error 1)");
}

bool isSystemError(std::string_view message) {
  return contains(message, "(os error ") || message.starts_with("could not read ") ||
         message.starts_with("not a regular file");
}

}  // namespace

SkippedFileReason skippedFileReason(std::string_view message, bool isFolder) {
  // Must come before the system error test, which "(os error 13)" matches too and which would turn
  // a refused file into fileUnreadable.
  if (isPermissionRefused(message)) {
    return isFolder ? SkippedFileReason::folderNoPermission : SkippedFileReason::fileNoPermission;
  }
  // Folders stop here, so the decoder kinds below are given to files only.
  if (isFolder) return SkippedFileReason::folderUnreadable;
  if (isSystemError(message)) return SkippedFileReason::fileUnreadable;
  if (contains(message, "too large") || contains(message, "decoding limit")) return SkippedFileReason::tooLarge;
  if (contains(message, "embedded preview")) return SkippedFileReason::noPreview;
  return SkippedFileReason::damaged;
}

QString skippedFileReasonText(SkippedFileReason reason, const AppLocalizations& texts) {
  switch (reason) {
    case SkippedFileReason::folderNoPermission:
      return catalogueText(texts.scanSummaryScreenSkippedFolderNoPermission());
    case SkippedFileReason::folderUnreadable:
      return catalogueText(texts.scanSummaryScreenSkippedFolderUnreadable());
    case SkippedFileReason::fileNoPermission:
      return catalogueText(texts.scanSummaryScreenSkippedFileNoPermission());
    case SkippedFileReason::fileUnreadable:
      return catalogueText(texts.scanSummaryScreenSkippedFileUnreadable());
    case SkippedFileReason::tooLarge:
      return catalogueText(texts.scanSummaryScreenSkippedTooLarge());
    case SkippedFileReason::noPreview:
      return catalogueText(texts.scanSummaryScreenSkippedNoPreview());
    // Leaves the switch for the return below, which also gives a value outside the enum a
    // sentence.
    case SkippedFileReason::damaged:
      break;
  }
  return catalogueText(texts.scanSummaryScreenSkippedDamaged());
}

}  // namespace tovrin::app
