#include "widgets/scan_scope_widgets/scope_counts.h"

#include <algorithm>
#include <functional>

namespace tovrin::app {
namespace {

void add(ScopeCount& count, const ListedPhoto& photo) {
  ++count.count;
  count.totalBytes += photo.size;
  if (photo.local) {
    ++count.onDeviceCount;
  } else {
    count.cloudBytes += photo.size;
  }
}

}  // namespace

// Agrees with ScanDates::includes, which converts each date to local time for every scope;
// here each photo's local year is read once.
ScopeCounts::ScopeCounts(const LibraryListing& listing) {
  const QDateTime& now = listing.now();
  thisYear_ = now.toLocalTime().date().year();
  const ScanDates last30 = ScanDates::preset(ScanDatePreset::last30Days);
  for (const ListedPhoto& photo : listing.photos()) {
    add(everything_, photo);
    if (!photo.created || !photo.created->isValid()) continue;
    if (last30.includes(photo.created, now)) add(last30Days_, photo);
    add(byYear_[photo.created->toLocalTime().date().year()], photo);
  }
  years_ = byYear_.keys();
  std::sort(years_.begin(), years_.end(), std::greater<>());
}

ScopeCount ScopeCounts::of(const ScanDates& dates) const {
  switch (dates.presetKind()) {
    case ScanDatePreset::everything:
      return everything_;
    case ScanDatePreset::last30Days:
      return last30Days_;
    case ScanDatePreset::thisYear:
      return byYear_.value(thisYear_);
    case ScanDatePreset::lastYear:
      return byYear_.value(thisYear_ - 1);
    case ScanDatePreset::year:
      break;
  }
  return byYear_.value(dates.yearValue());
}

}  // namespace tovrin::app
