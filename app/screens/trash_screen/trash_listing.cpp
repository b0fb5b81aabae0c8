#include "screens/trash_screen/trash_listing.h"

#include <QFileInfo>
#include <algorithm>

#include "services/trash_maintenance.h"

namespace tovrin::app {

qsizetype TrashListing::appTrashCount() const {
  return std::count_if(entries.begin(), entries.end(), [](const bridge::TrashEntryDto& entry) { return !entry.inSystemTrash; });
}

TrashListing TrashListing::of(std::vector<bridge::TrashEntryDto> all) {
  TrashListing listing;
  std::erase_if(all, [](const bridge::TrashEntryDto& entry) { return !isListedInTrash(entry); });
  listing.entries = std::move(all);
  for (const bridge::TrashEntryDto& entry : listing.entries) {
    const QFileInfo file(QString::fromStdString(entry.trashedPath));
    if (file.exists()) listing.totalBytes += file.size();
  }
  return listing;
}

}  // namespace tovrin::app
