/*
 * Turns the raw trash entries into the shown listing, dropping the unlisted ones first so that the
 * counts and the file sizes cover only what is kept.
 */
#include "screens/trash_screen/trash_listing.h"

#include <QFileInfo>

#include "services/trash/trash_maintenance.h"

namespace tovrin::app {

TrashListing TrashListing::of(std::vector<bridge::TrashEntryDto> all) {
  TrashListing listing;
  std::erase_if(all, [](const bridge::TrashEntryDto& entry) { return !isListedInTrash(entry); });
  listing.entries = std::move(all);
  listing.counts.listed = static_cast<qsizetype>(listing.entries.size());
  for (const bridge::TrashEntryDto& entry : listing.entries) {
    if (!entry.inSystemTrash) ++listing.counts.inAppTrash;
    const QFileInfo file(QString::fromStdString(entry.trashedPath));
    // An entry whose file is gone adds no bytes but still counts as listed.
    if (file.exists()) listing.counts.totalBytes += file.size();
  }
  return listing;
}

}  // namespace tovrin::app
