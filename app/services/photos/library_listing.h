// A Photos-library listing summarised for the scan-scope screens: how many photos a date
// scope holds and how many of them live only in the cloud, whether the scan should pause for
// the user to pick a scope, and the years the year picker offers.
//
// Immutable; copies freely. Every summary is linear in the number of photos.
#pragma once

#include <QDateTime>
#include <QList>

#include "services/photos/macos_photo.h"
#include "services/photos/scan_dates.h"

namespace tovrin::app {

struct ScopeCount {
  qint64 count = 0;
  qint64 onDeviceCount = 0;
  qint64 cloudBytes = 0;
  qint64 totalBytes = 0;
};

class LibraryListing {
 public:
  // A listing of this many photos or more pauses for a scope.
  static constexpr qsizetype kPauseThreshold = 5000;

  // `now`: when the listing was taken, the reference of the relative date scopes.
  LibraryListing(QList<ListedPhoto> photos, QDateTime now) : photos_(std::move(photos)), now_(std::move(now)) {}

  const QList<ListedPhoto>& photos() const { return photos_; }
  const QDateTime& now() const { return now_; }

  // The photos `dates` holds at `now`, counted with their sizes.
  ScopeCount countFor(const ScanDates& dates) const;

  // The photos whose full-size file is not on this machine.
  qsizetype cloudCount() const;
  bool hasCloud() const { return cloudCount() > 0; }
  // True when a photo lives only in the cloud or the listing holds kPauseThreshold or more.
  bool shouldPause() const;

  // The distinct local-time years of the dated photos, newest first.
  QList<int> years() const;
  // The sizes of the cloud-only photos added up.
  qint64 cloudBytes() const;
  qsizetype onDeviceCount() const { return photos_.size() - cloudCount(); }

 private:
  QList<ListedPhoto> photos_;
  QDateTime now_;
};

}  // namespace tovrin::app
