// The tabs of the review and what each holds: a tab of groups (exact copies, similar shots,
// bursts) or a flat tab of photos (screenshots, low quality, everything else), with the
// texts and control names that go with each kind.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "l10n/app_localizations.h"

namespace tovrin::app {

// In tab order.
enum class ReviewTabKind { exactDuplicates, similar, bursts, screenshots, lowQuality, everythingElse };

// One tab as it stands: its visible content, already sorted. A group tab holds groups of at
// least 2 visible members (members sorted for the review); a flat tab holds photos.
struct ReviewTab {
  ReviewTabKind kind = ReviewTabKind::exactDuplicates;
  QString name;                              // the tab's name, such as "Exact duplicates"
  int tabIndex = 0;                          // its position among the tabs present
  std::vector<bridge::GroupDto> groups;      // group tabs only
  std::vector<bridge::PhotoDto> flatPhotos;  // flat tabs only
  // The number on the tab's label: visible members of all the kind's groups (also of groups
  // left with one visible member) or visible photos.
  std::int64_t labelCount = 0;

  bool isGroupTab() const { return isGroupKind(kind); }
  // What the first tab with items looks for: groups shown, or photos shown.
  std::size_t amount() const { return isGroupTab() ? groups.size() : flatPhotos.size(); }
  static bool isGroupKind(ReviewTabKind kind) { return kind <= ReviewTabKind::bursts; }
};

// The tab kinds present, in order: the bursts tab only when bursts are split off, the
// everything-else tab only when it is not hidden.
std::vector<ReviewTabKind> presentTabKinds(bool burstsTab, bool everythingElseTab);

QString reviewTabName(const AppLocalizations& texts, ReviewTabKind kind);
// The label with its count, such as "Screenshots (3)".
QString reviewTabLabel(const AppLocalizations& texts, ReviewTabKind kind, std::int64_t count);
// The tab's control name, such as "review.tab.exact".
QString reviewTabObjectName(ReviewTabKind kind);

// The index of the first tab with items, else 0.
int initialTabIndex(const std::vector<ReviewTab>& tabs);

// The first tab after `tabIndex` holding a photo without a mark; none when there is none.
// `isUndecided(photoId)` answers for one photo.
template <typename IsUndecided>
std::optional<int> nextTabWithUndecided(const std::vector<ReviewTab>& tabs, int tabIndex, IsUndecided&& isUndecided) {
  for (const ReviewTab& tab : tabs) {
    if (tab.tabIndex <= tabIndex) continue;
    for (const bridge::GroupDto& group : tab.groups) {
      for (const bridge::PhotoDto& photo : group.photos) {
        if (isUndecided(photo.id)) return tab.tabIndex;
      }
    }
    for (const bridge::PhotoDto& photo : tab.flatPhotos) {
      if (isUndecided(photo.id)) return tab.tabIndex;
    }
  }
  return std::nullopt;
}

}  // namespace tovrin::app
