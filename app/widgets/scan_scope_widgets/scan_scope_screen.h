// The scope step of a library scan, pushed as a page whose answer is a ScanScopeChoice (none
// when left by the back arrow or Escape): how many photos the library holds and how many live
// only in the cloud, a button that scans the photos on this device, and the date rows with
// their counts and download sizes, the selected one scanned by "Scan these photos". "Pick a
// year" opens the year list; a year chosen there closes both pages with that year.
//
// Every choice but the on-device button (everything, no download) may download cloud photos
// exactly when the listing has some. Nothing is stored here; the caller keeps the choice.
//
// Controls by objectName: "scope.screen" (the column), "scope.scanOnDevice", the rows
// "scope.last30Days", "scope.thisYear", "scope.lastYear", "scope.pickYear", "scope.everything",
// and "scope.scanSelected". UI thread; owned by the navigator once pushed.
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <optional>

#include "services/photos/library_listing.h"
#include "widgets/scan_scope_widgets/scan_scope_choice.h"
#include "widgets/scan_scope_widgets/scope_counts.h"

class QScrollArea;

namespace tovrin::app {

class ScanScopeScreen final : public QWidget {
  Q_OBJECT

 public:
  // `dates`: the saved dates; they start selected unless they are everything.
  ScanScopeScreen(LibraryListing listing, ScanDates dates, QWidget* parent = nullptr);

  const std::optional<ScanDates>& selected() const { return selected_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void rebuild();
  QWidget* buildContent();
  void select(const ScanDates& dates);
  void choose(const ScanDates& dates, bool allowNetwork);
  QCoro::Task<> pickYear();

  LibraryListing listing_;
  ScanDates dates_;
  ScopeCounts counts_;
  std::optional<ScanDates> selected_;
  QScrollArea* scroll_ = nullptr;
};

}  // namespace tovrin::app
