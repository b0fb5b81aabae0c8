// The counts the scope screens show, taken from a listing in one pass: every preset of the
// scope screen and each year the listing holds. Linear in the number of photos, with no
// conversion to local time per photo. Immutable once made.
#pragma once

#include <QHash>
#include <QList>
#include <optional>

#include "services/photos/library_listing.h"

namespace tovrin::app {

class ScopeCounts {
 public:
  explicit ScopeCounts(const LibraryListing& listing);

  // The count of `dates`: the presets and years from the table; none of the photos for a year
  // the listing does not hold.
  ScopeCount of(const ScanDates& dates) const;
  // The years of the dated photos, newest first.
  const QList<int>& years() const { return years_; }

 private:
  ScopeCount everything_;
  ScopeCount last30Days_;
  QHash<int, ScopeCount> byYear_;
  QList<int> years_;
  int thisYear_ = 0;
};

}  // namespace tovrin::app
