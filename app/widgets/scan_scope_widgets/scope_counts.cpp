/*
 * Sums photo counts and sizes per date scope, so that of() is a lookup and does not walk the
 * photos. The constructor goes over the listing twice: first to add up everything and collect the
 * instants of the dated photos, then to place those instants into the last 30 days and their local
 * year. LocalYears sits between the two because it needs the earliest and latest instant.
 */
#include "widgets/scan_scope_widgets/scope_counts.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace tovrin::app {
namespace {

// Keeps onDeviceCount at most count, and cloudBytes as the part of totalBytes that is not on the
// device.
void add(ScopeCount& count, const ListedPhoto& photo) {
  ++count.count;
  count.totalBytes += photo.size;
  if (photo.local) {
    ++count.onDeviceCount;
  } else {
    count.cloudBytes += photo.size;
  }
}

// The local calendar year of instants, from the instants at which the local years between
// the earliest and the latest begin: one conversion to local time per year, none per photo.
class LocalYears {
 public:
  LocalYears(qint64 earliestMs, qint64 latestMs) : first_(QDateTime::fromMSecsSinceEpoch(earliestMs).date().year()) {
    const int last = QDateTime::fromMSecsSinceEpoch(latestMs).date().year();
    // For 2021 to 2023 this stores the starts of 2022 and 2023, in ascending order as the search
    // in yearOf needs.
    for (int year = first_ + 1; year <= last; ++year) {
      starts_.push_back(QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch());
    }
  }
  int yearOf(qint64 ms) const {
    // Counts the year starts at or before `ms`: with first_ 2021, an instant in March 2022 has
    // one, giving 2022. upper_bound also puts the exact start of a year into that new year.
    return first_ + int(std::upper_bound(starts_.begin(), starts_.end(), ms) - starts_.begin());
  }

 private:
  int first_;
  std::vector<qint64> starts_;  // of the years after the first
};

}  // namespace

ScopeCounts::ScopeCounts(const LibraryListing& listing) {
  const QDateTime& now = listing.now();
  // "This year" follows the listing's own time, not the clock at the moment of asking.
  thisYear_ = now.toLocalTime().date().year();
  const ScanDates::Span last30 = *ScanDates::preset(ScanDatePreset::last30Days).span(now);
  std::vector<qint64> instants;  // of the dated photos, in listing order
  instants.reserve(listing.photos().size());
  qint64 earliest = 0, latest = 0;
  for (const ListedPhoto& photo : listing.photos()) {
    add(everything_, photo);
    // A photo without a valid date counts under everything alone.
    if (!photo.created || !photo.created->isValid()) continue;
    const qint64 ms = photo.created->toMSecsSinceEpoch();
    // The first dated photo sets both ends, whatever its value; otherwise the initial 0 would
    // count as an instant.
    if (instants.empty() || ms < earliest) earliest = ms;
    if (instants.empty() || ms > latest) latest = ms;
    instants.push_back(ms);
  }
  if (instants.empty()) return;
  const LocalYears localYears(earliest, latest);
  // Walks in step with the loop, which must skip exactly the photos the first loop skipped, or
  // instants would go to the wrong photos.
  auto instant = instants.cbegin();
  for (const ListedPhoto& photo : listing.photos()) {
    if (!photo.created || !photo.created->isValid()) continue;
    const qint64 ms = *instant++;
    if (last30.holds(ms)) add(last30Days_, photo);
    add(byYear_[localYears.yearOf(ms)], photo);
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
      // value() gives a zero count for a year without photos and adds no entry.
      return byYear_.value(thisYear_);
    case ScanDatePreset::lastYear:
      return byYear_.value(thisYear_ - 1);
    case ScanDatePreset::year:
      break;
  }
  return byYear_.value(dates.yearValue());
}

}  // namespace tovrin::app
