/*
 * Answers each question with a fresh pass over the photos and stores no totals, so a caller that
 * needs a figure repeatedly pays for the pass each time. The cloud figures rest on the `local`
 * flag alone; dates matter only to `countFor` and `years`.
 */
#include "services/photos/library_listing.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace tovrin::app {

ScopeCount LibraryListing::countFor(const ScanDates& dates) const {
  // One conversion to local time for the scope, none per photo.
  const std::optional<ScanDates::Span> span = dates.span(now_);
  ScopeCount count;
  for (const ListedPhoto& photo : photos_) {
    // Without a span every photo counts, undated ones too; with one, a photo without a valid date
    // is left out.
    if (span && !(photo.created && photo.created->isValid() && span->holds(photo.created->toMSecsSinceEpoch())))
      continue;
    ++count.count;
    count.totalBytes += photo.size;
    if (photo.local) {
      ++count.onDeviceCount;
    } else {
      count.cloudBytes += photo.size;
    }
  }
  return count;
}

qsizetype LibraryListing::cloudCount() const {
  return std::count_if(photos_.cbegin(), photos_.cend(), [](const ListedPhoto& photo) { return !photo.local; });
}

bool LibraryListing::shouldPause() const { return hasCloud() || photos_.size() >= kPauseThreshold; }

QList<int> LibraryListing::years() const {
  QSet<int> distinct;
  for (const ListedPhoto& photo : photos_) {
    // Local time decides the year: a photo taken 2023-12-31 23:30 UTC belongs to 2024 at UTC+1.
    if (photo.created && photo.created->isValid()) distinct.insert(photo.created->toLocalTime().date().year());
  }
  QList<int> years(distinct.cbegin(), distinct.cend());
  std::sort(years.begin(), years.end(), std::greater<>());
  return years;
}

qint64 LibraryListing::cloudBytes() const {
  qint64 bytes = 0;
  for (const ListedPhoto& photo : photos_) {
    if (!photo.local) bytes += photo.size;
  }
  return bytes;
}

}  // namespace tovrin::app
