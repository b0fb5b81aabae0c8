// The year list, pushed as a page whose answer is a year (none when left by the back arrow or
// Escape). With a listing (from the scope step) each year shows its photo count and sizes, a
// tap marks it and "scope.scanYear" at the bottom answers the marked year; without one (from
// the dates dialog) it lists this year and the 19 before it, and a tap answers at once.
//
// Controls by objectName: "scope.yearList", its rows "scope.year.<year>", "scope.scanYear".
// UI thread; owned by the navigator once pushed.
#pragma once

#include <QDate>
#include <QWidget>
#include <optional>

#include "services/photos/library_listing.h"
#include "widgets/scan_scope_widgets/scope_counts.h"

class QScrollArea;
class QVBoxLayout;

namespace tovrin::app {

class PickYearScreen final : public QWidget {
  Q_OBJECT

 public:
  // `currentYear`: this year in local time, the newest year offered without a listing.
  PickYearScreen(std::optional<LibraryListing> listing, std::optional<int> initialYear,
                 int currentYear = QDate::currentDate().year(), QWidget* parent = nullptr);

  const std::optional<int>& year() const { return year_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void rebuild();
  QWidget* buildList();
  QWidget* buildBottomBar();
  void tapped(int year);

  std::optional<ScopeCounts> counts_;
  bool hasCloud_ = false;
  QList<int> years_;
  std::optional<int> year_;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* bottom_ = nullptr;
};

}  // namespace tovrin::app
