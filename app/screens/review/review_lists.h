// The lists the review shows, derived from the summary in use, the sort and sharpness
// settings, the tab switches and the hidden (committed) photos, and cached: marks never
// change them, so a mark costs no re-sort. Two layers, each rebuilt on its next read after
// its inputs changed:
//   - the order: groups by kind, sorted by the chosen mode (the exact tab sorts "similarity"
//     as "date"), and the low-quality and everything-else photos split by the live blur
//     threshold and sorted (suggested keepers first, then capture time); screenshots keep
//     the scan's order. Changes with the summary, the settings and the tab switches.
//   - the tabs (ReviewTab): the ordered lists without hidden photos, groups left with fewer
//     than 2 visible members dropped, and the label counts. Changes also when a photo is
//     hidden or shown again.
//
// Not thread-safe (the UI thread). References returned stay valid until the next change.
#pragma once

#include <QSet>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "screens/review/review_tab.h"
#include "services/settings/app_settings.h"

namespace tovrin::app {

// What orders and splits the lists.
struct ReviewListSettings {
  ReviewSortMode sortMode = ReviewSortMode::potentialSpaceSavings;
  bool ascending = false;
  double blurVarianceThreshold = 0.0;
  bool burstsTab = false;         // bursts have a tab of their own, not in "similar"
  bool everythingElseTab = true;  // the everything-else tab is present

  // The sort and threshold of `settings` with the given tab switches.
  static ReviewListSettings from(const AppSettings& settings, bool burstsTab, bool everythingElseTab);
  bool sameAs(const ReviewListSettings& other) const;
};

class ReviewLists {
 public:
  ReviewLists(std::shared_ptr<const bridge::ScanSummaryDto> summary, ReviewListSettings settings);

  void setSummary(std::shared_ptr<const bridge::ScanSummaryDto> summary);
  void setSettings(const ReviewListSettings& settings);
  // Takes a photo out of every list, or brings it back; ids of no photo are kept too.
  void hide(std::int64_t photoId);
  void unhide(std::int64_t photoId);

  const bridge::ScanSummaryDto& summary() const { return *summary_; }
  const std::shared_ptr<const bridge::ScanSummaryDto>& sharedSummary() const { return summary_; }
  const ReviewListSettings& settings() const { return settings_; }
  const QSet<std::int64_t>& hiddenIds() const { return hidden_; }
  bool isVisible(std::int64_t photoId) const { return !hidden_.contains(photoId); }

  // The sort mode of the exact tab: the chosen one, with similarity read as date.
  ReviewSortMode exactSortMode() const;
  // The sorted groups of each group tab, hidden members included (the grids filter them).
  const std::vector<const bridge::GroupDto*>& exactGroups() const { return ordered().exact; }
  const std::vector<const bridge::GroupDto*>& similarGroups() const { return ordered().similar; }
  const std::vector<const bridge::GroupDto*>& burstGroups() const { return ordered().bursts; }

  // The tabs present, in order, with their visible content.
  const std::vector<ReviewTab>& tabs() const;
  // The same tabs, shared: they stay alive while held, also past the next change, which
  // builds new ones. The same pointer as before means that nothing in the lists changed.
  std::shared_ptr<const std::vector<ReviewTab>> sharedTabs() const;
  // The present tab of `kind`, or null.
  const ReviewTab* tab(ReviewTabKind kind) const;

 private:
  struct Ordered {
    std::vector<const bridge::GroupDto*> exact, similar, bursts;
    std::vector<const bridge::PhotoDto*> screenshots, lowQuality, everythingElse;
  };
  const Ordered& ordered() const;
  Ordered buildOrdered() const;
  std::vector<ReviewTab> buildTabs() const;
  ReviewTab groupTab(ReviewTabKind kind, const std::vector<const bridge::GroupDto*>& groups) const;
  ReviewTab flatTab(ReviewTabKind kind, const std::vector<const bridge::PhotoDto*>& photos) const;

  std::shared_ptr<const bridge::ScanSummaryDto> summary_;
  ReviewListSettings settings_;
  QSet<std::int64_t> hidden_;
  mutable std::optional<Ordered> ordered_;
  mutable std::shared_ptr<const std::vector<ReviewTab>> tabs_;
};

}  // namespace tovrin::app
