// What each tab of the review shows around its photos, in tab order: the view kind (groups or
// a flat grid), its key, its header, its empty text and the display flags of its cards.
#pragma once

#include <QString>

#include "l10n/app_localizations.h"
#include "screens/review/review_tab.h"

namespace tovrin::app {

enum class ReviewTabHeader {
  none,
  sort,                  // the sort row with all four modes
  sortWithoutSimilarity, // the sort row without "Most similar" (exact copies)
  groupingAndSort,       // the grouping button and the sort row (similar shots)
  everythingElseNote,    // the explanation of the everything-else tab
};

struct ReviewTabView {
  QString key;  // "exact", "similar", "bursts", "screenshots", "lowQuality", "everythingElse"
  ReviewTabHeader header = ReviewTabHeader::none;
  bool isBurstsTab = false;
  // Flat grids only.
  bool showWholePhoto = false;
  bool hideScreenshotBadge = false;
  bool hideQualityBadge = false;
};

ReviewTabView reviewTabView(ReviewTabKind kind);

// The text an empty tab of `kind` shows.
QString reviewTabEmptyText(const AppLocalizations& texts, ReviewTabKind kind);

}  // namespace tovrin::app
