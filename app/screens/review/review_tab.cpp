/*
 * Decides which kinds of tab a review has and in what order, and gives each kind its translated
 * name, its label with a count and its fixed control name. It also picks the tab to open first.
 * The functions share no state and work only from their arguments, so texts follow whatever
 * catalogue the caller passes.
 */
#include "screens/review/review_tab.h"

#include "utils/catalogue_text.h"

namespace tovrin::app {

// A kind's enum value is not its tab index: with bursts off, screenshots stands third, at index 2,
// and with bursts on at index 3. Four kinds are always present.
std::vector<ReviewTabKind> presentTabKinds(bool burstsTab, bool everythingElseTab) {
  std::vector<ReviewTabKind> kinds{ReviewTabKind::exactDuplicates, ReviewTabKind::similar};
  if (burstsTab) kinds.push_back(ReviewTabKind::bursts);
  kinds.push_back(ReviewTabKind::screenshots);
  kinds.push_back(ReviewTabKind::lowQuality);
  if (everythingElseTab) kinds.push_back(ReviewTabKind::everythingElse);
  return kinds;
}

QString reviewTabName(const AppLocalizations& texts, ReviewTabKind kind) {
  switch (kind) {
    case ReviewTabKind::exactDuplicates:
      return catalogueText(texts.commonExactDuplicates());
    case ReviewTabKind::similar:
      return catalogueText(texts.swipeReviewTabNameSimilar());
    case ReviewTabKind::bursts:
      return catalogueText(texts.commonBurstShots());
    case ReviewTabKind::screenshots:
      return catalogueText(texts.commonScreenshots());
    case ReviewTabKind::lowQuality:
      return catalogueText(texts.commonLowQuality());
    case ReviewTabKind::everythingElse:
      return catalogueText(texts.scanSummaryScreenEverythingElseLabel());
  }
  return {};
}

QString reviewTabLabel(const AppLocalizations& texts, ReviewTabKind kind, std::int64_t count) {
  switch (kind) {
    case ReviewTabKind::exactDuplicates:
      return catalogueText(texts.reviewScreenTabExactDuplicates(count));
    case ReviewTabKind::similar:
      return catalogueText(texts.reviewScreenTabSimilar(count));
    case ReviewTabKind::bursts:
      return catalogueText(texts.reviewScreenTabBursts(count));
    case ReviewTabKind::screenshots:
      return catalogueText(texts.reviewScreenTabScreenshots(count));
    case ReviewTabKind::lowQuality:
      return catalogueText(texts.reviewScreenTabLowQuality(count));
    case ReviewTabKind::everythingElse:
      return catalogueText(texts.reviewScreenTabEverythingElse(count));
  }
  return {};
}

// These names are not translated: the tab bar stores them as tab data and indexOfName() compares
// against them, so they must stay distinct.
QString reviewTabObjectName(ReviewTabKind kind) {
  switch (kind) {
    case ReviewTabKind::exactDuplicates:
      return QStringLiteral("review.tab.exact");
    case ReviewTabKind::similar:
      return QStringLiteral("review.tab.similar");
    case ReviewTabKind::bursts:
      return QStringLiteral("review.tab.bursts");
    case ReviewTabKind::screenshots:
      return QStringLiteral("review.tab.screenshots");
    case ReviewTabKind::lowQuality:
      return QStringLiteral("review.tab.lowQuality");
    case ReviewTabKind::everythingElse:
      return QStringLiteral("review.tab.everythingElse");
  }
  return {};
}

int initialTabIndex(const std::vector<ReviewTab>& tabs) {
  for (const ReviewTab& tab : tabs) {
    // A group tab counts groups, not photos, so one whose label says 1 because a lone member is
    // left has amount 0 and is passed over.
    if (tab.amount() > 0) return tab.tabIndex;
  }
  return 0;
}

}  // namespace tovrin::app
