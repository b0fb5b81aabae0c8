#include "screens/review/review_tab_views.h"

#include "utils/catalogue_text.h"

namespace tovrin::app {

ReviewTabView reviewTabView(ReviewTabKind kind) {
  switch (kind) {
    case ReviewTabKind::exactDuplicates:
      return {.key = QStringLiteral("exact"), .header = ReviewTabHeader::sortWithoutSimilarity};
    case ReviewTabKind::similar:
      return {.key = QStringLiteral("similar"), .header = ReviewTabHeader::groupingAndSort};
    case ReviewTabKind::bursts:
      return {.key = QStringLiteral("bursts"), .header = ReviewTabHeader::sort, .isBurstsTab = true};
    case ReviewTabKind::screenshots:
      return {.key = QStringLiteral("screenshots"), .showWholePhoto = true, .hideScreenshotBadge = true};
    case ReviewTabKind::lowQuality:
      return {.key = QStringLiteral("lowQuality"), .showWholePhoto = true, .hideQualityBadge = true};
    case ReviewTabKind::everythingElse:
      return {.key = QStringLiteral("everythingElse"), .header = ReviewTabHeader::everythingElseNote};
  }
  return {};
}

QString reviewTabEmptyText(const AppLocalizations& texts, ReviewTabKind kind) {
  switch (kind) {
    case ReviewTabKind::exactDuplicates:
      return catalogueText(texts.reviewScreenEmptyExactDuplicates());
    case ReviewTabKind::similar:
      return catalogueText(texts.reviewScreenEmptySimilar());
    case ReviewTabKind::bursts:
      return catalogueText(texts.reviewScreenEmptyBursts());
    case ReviewTabKind::screenshots:
      return catalogueText(texts.reviewScreenEmptyScreenshots());
    case ReviewTabKind::lowQuality:
      return catalogueText(texts.reviewScreenEmptyLowQuality());
    case ReviewTabKind::everythingElse:
      return catalogueText(texts.reviewScreenEmptyEverythingElse());
  }
  return {};
}

}  // namespace tovrin::app
