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
// The tabs hold copies of the photos, and the views hold the tabs they show until they read
// newer ones. A rebuild after photos were hidden or shown takes what did not change (whole
// groups, flat tabs' photos) from earlier tabs that nothing holds any more, moved instead of
// copied; when there are none (the first rebuild after the views read the tabs), a copy of
// the tabs being replaced, made off the UI thread as soon as they are, serves instead. Copying
// every photo on the UI thread stalled a long commit's notices for up to 25 ms.
//
// Not thread-safe (the UI thread). References returned stay valid until the next change.
#pragma once

#include <QFuture>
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
  using BuiltTabs = std::shared_ptr<std::vector<ReviewTab>>;
  // Earlier tabs kept for a rebuild: the last two built.
  static constexpr std::size_t kRetiredKept = 2;

  const Ordered& ordered() const;
  Ordered buildOrdered() const;
  // The tabs are out of date: kept as earlier tabs, and copied off the UI thread when no
  // earlier tabs are free to take from.
  void retireTabs();
  // The newest earlier tabs nothing else holds, else the finished copy; null when neither.
  BuiltTabs takeEarlierTabs() const;
  // Forgets every earlier tab: they were built from other ordered lists.
  void forgetEarlierTabs();
  // Built from the ordered lists; takes what it can from `earlier` (same ordered lists).
  std::vector<ReviewTab> buildTabs(std::vector<ReviewTab>* earlier) const;
  ReviewTab groupTab(ReviewTabKind kind, const std::vector<const bridge::GroupDto*>& groups, ReviewTab* earlier) const;
  ReviewTab flatTab(ReviewTabKind kind, const std::vector<const bridge::PhotoDto*>& photos, ReviewTab* earlier) const;

  std::shared_ptr<const bridge::ScanSummaryDto> summary_;
  ReviewListSettings settings_;
  QSet<std::int64_t> hidden_;
  mutable std::optional<Ordered> ordered_;
  mutable BuiltTabs tabs_;
  mutable std::vector<BuiltTabs> retired_;                      // oldest first
  mutable std::optional<QFuture<BuiltTabs>> copied_;            // a copy of retired tabs, made off the UI thread
  mutable const std::vector<ReviewTab>* copySource_ = nullptr;  // the tabs it copies
};

}  // namespace tovrin::app
