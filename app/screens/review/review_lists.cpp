#include "screens/review/review_lists.h"

#include <cmath>

#include "screens/review/review_order.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

bool isExact(const bridge::GroupDto& group) { return group.kind == "exact_duplicate"; }
bool isSimilar(const bridge::GroupDto& group) { return group.kind == "similar"; }

// Low quality now: flagged by the scan, or less sharp than the threshold. A variance that
// does not compare (NaN) is not below it.
bool isLiveUnusable(const bridge::PhotoDto& photo, double threshold) {
  return photo.isUnusable || photo.blurVariance < threshold;
}

}  // namespace

ReviewListSettings ReviewListSettings::from(const AppSettings& settings, bool burstsTab, bool everythingElseTab) {
  return {settings.reviewSortMode, settings.reviewSortAscending, settings.blurVarianceThreshold(), burstsTab,
          everythingElseTab};
}

bool ReviewListSettings::sameAs(const ReviewListSettings& other) const {
  const bool sameThreshold = blurVarianceThreshold == other.blurVarianceThreshold ||
                             (std::isnan(blurVarianceThreshold) && std::isnan(other.blurVarianceThreshold));
  return sortMode == other.sortMode && ascending == other.ascending && sameThreshold && burstsTab == other.burstsTab &&
         everythingElseTab == other.everythingElseTab;
}

ReviewLists::ReviewLists(std::shared_ptr<const bridge::ScanSummaryDto> summary, ReviewListSettings settings)
    : summary_(std::move(summary)), settings_(settings) {}

void ReviewLists::setSummary(std::shared_ptr<const bridge::ScanSummaryDto> summary) {
  summary_ = std::move(summary);
  ordered_.reset();
  tabs_.reset();
}

void ReviewLists::setSettings(const ReviewListSettings& settings) {
  if (settings.sameAs(settings_)) return;
  settings_ = settings;
  ordered_.reset();
  tabs_.reset();
}

void ReviewLists::hide(std::int64_t photoId) {
  if (hidden_.contains(photoId)) return;
  hidden_.insert(photoId);
  tabs_.reset();
}

void ReviewLists::unhide(std::int64_t photoId) {
  if (hidden_.remove(photoId)) tabs_.reset();
}

ReviewSortMode ReviewLists::exactSortMode() const {
  return settings_.sortMode == ReviewSortMode::similarity ? ReviewSortMode::date : settings_.sortMode;
}

const std::vector<ReviewTab>& ReviewLists::tabs() const {
  if (!tabs_) tabs_ = std::make_shared<const std::vector<ReviewTab>>(buildTabs());
  return *tabs_;
}

std::shared_ptr<const std::vector<ReviewTab>> ReviewLists::sharedTabs() const {
  tabs();
  return tabs_;
}

const ReviewTab* ReviewLists::tab(ReviewTabKind kind) const {
  for (const ReviewTab& tab : tabs()) {
    if (tab.kind == kind) return &tab;
  }
  return nullptr;
}

const ReviewLists::Ordered& ReviewLists::ordered() const {
  if (!ordered_) ordered_ = buildOrdered();
  return *ordered_;
}

ReviewLists::Ordered ReviewLists::buildOrdered() const {
  Ordered lists;
  for (const bridge::GroupDto& group : summary_->groups) {
    if (isExact(group)) lists.exact.push_back(&group);
    if (isSimilar(group) && !(settings_.burstsTab && group.isBurst)) lists.similar.push_back(&group);
    if (group.isBurst) lists.bursts.push_back(&group);
  }
  sortGroups(lists.exact, exactSortMode(), settings_.ascending);
  sortGroups(lists.similar, settings_.sortMode, settings_.ascending);
  sortGroups(lists.bursts, settings_.sortMode, settings_.ascending);

  for (const bridge::PhotoDto& photo : summary_->screenshots) lists.screenshots.push_back(&photo);
  for (const bridge::PhotoDto& photo : summary_->unusable) lists.lowQuality.push_back(&photo);
  for (const bridge::PhotoDto& photo : summary_->ungrouped) {
    auto& list = isLiveUnusable(photo, settings_.blurVarianceThreshold) ? lists.lowQuality : lists.everythingElse;
    list.push_back(&photo);
  }
  sortForReview(lists.lowQuality);
  sortForReview(lists.everythingElse);
  return lists;
}

std::vector<ReviewTab> ReviewLists::buildTabs() const {
  const Ordered& lists = ordered();
  std::vector<ReviewTab> tabs;
  for (const ReviewTabKind kind : presentTabKinds(settings_.burstsTab, settings_.everythingElseTab)) {
    switch (kind) {
      case ReviewTabKind::exactDuplicates:
        tabs.push_back(groupTab(kind, lists.exact));
        break;
      case ReviewTabKind::similar:
        tabs.push_back(groupTab(kind, lists.similar));
        break;
      case ReviewTabKind::bursts:
        tabs.push_back(groupTab(kind, lists.bursts));
        break;
      case ReviewTabKind::screenshots:
        tabs.push_back(flatTab(kind, lists.screenshots));
        break;
      case ReviewTabKind::lowQuality:
        tabs.push_back(flatTab(kind, lists.lowQuality));
        break;
      case ReviewTabKind::everythingElse:
        tabs.push_back(flatTab(kind, lists.everythingElse));
        break;
    }
    tabs.back().tabIndex = static_cast<int>(tabs.size()) - 1;
  }
  const auto texts = currentLocalizations().catalogue();
  for (ReviewTab& tab : tabs) tab.name = reviewTabName(*texts, tab.kind);
  return tabs;
}

ReviewTab ReviewLists::groupTab(ReviewTabKind kind, const std::vector<const bridge::GroupDto*>& groups) const {
  ReviewTab tab;
  tab.kind = kind;
  // At most every group: one allocation, no group moved as the list grows.
  tab.groups.reserve(groups.size());
  std::vector<const bridge::PhotoDto*> members;
  for (const bridge::GroupDto* group : groups) {
    members.clear();
    for (const bridge::PhotoDto& photo : group->photos) {
      if (isVisible(photo.id)) members.push_back(&photo);
    }
    tab.labelCount += static_cast<std::int64_t>(members.size());
    if (members.size() < 2) continue;
    sortForReview(members);
    // The copy leaves out the similarity: the groups are sorted already.
    bridge::GroupDto& shown = tab.groups.emplace_back();
    shown.id = group->id;
    shown.kind = group->kind;
    shown.isBurst = group->isBurst;
    shown.photos.reserve(members.size());
    for (const bridge::PhotoDto* photo : members) shown.photos.push_back(*photo);
  }
  return tab;
}

ReviewTab ReviewLists::flatTab(ReviewTabKind kind, const std::vector<const bridge::PhotoDto*>& photos) const {
  ReviewTab tab;
  tab.kind = kind;
  tab.flatPhotos.reserve(photos.size());
  for (const bridge::PhotoDto* photo : photos) {
    if (isVisible(photo->id)) tab.flatPhotos.push_back(*photo);
  }
  tab.labelCount = static_cast<std::int64_t>(tab.flatPhotos.size());
  return tab;
}

}  // namespace tovrin::app
