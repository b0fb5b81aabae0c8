/*
 * Derives the review's tabs in two cached steps: ordered() sorts and splits pointers into the
 * summary, and buildTabs() turns their visible part into tabs that own their records. Reads fill
 * whichever step is missing, while the setters only drop what their input made stale. Hiding or
 * showing a photo keeps the order and retires the tabs, so that the next build can move unchanged
 * groups and photos out of them. The ordered pointers lead into summary_ and must be dropped
 * whenever it is replaced.
 */
#include "screens/review/review_lists.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

#include "screens/review/review_order.h"
#include "utils/background_pool.h"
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

// Whether an earlier shown copy of a group holds exactly these members, in this order.
bool showsExactly(const bridge::GroupDto& shown, const bridge::GroupDto& group,
                  const std::vector<const bridge::PhotoDto*>& members) {
  // Members are compared by id alone, which is enough because both sides come from the same
  // summary. Lists of different lengths do not match.
  return shown.kind == group.kind && shown.isBurst == group.isBurst &&
         std::equal(
             shown.photos.begin(), shown.photos.end(), members.begin(), members.end(),
             [](const bridge::PhotoDto& photo, const bridge::PhotoDto* member) { return photo.id == member->id; });
}

// The next item of an earlier list when it stands for `id`, else null. An earlier list holds
// a part of the same ordered list in its order, so one cursor walks it along.
template <typename Item>
Item* takeNext(std::vector<Item>& earlier, std::size_t& cursor, std::int64_t id) {
  // The cursor stays put on a mismatch. With 1 and 3 in the earlier list and 1, 2, 3 asked for, 2
  // gets null and 3 is still found.
  if (cursor >= earlier.size() || earlier[cursor].id != id) return nullptr;
  return &earlier[cursor++];
}

}  // namespace

ReviewListSettings ReviewListSettings::from(const AppSettings& settings, bool burstsTab, bool everythingElseTab) {
  return {settings.reviewSortMode, settings.reviewSortAscending, settings.blurVarianceThreshold(), burstsTab,
          everythingElseTab};
}

bool ReviewListSettings::sameAs(const ReviewListSettings& other) const {
  // NaN differs from itself, so without the second test a NaN threshold would make every
  // setSettings() drop the caches.
  const bool sameThreshold = blurVarianceThreshold == other.blurVarianceThreshold ||
                             (std::isnan(blurVarianceThreshold) && std::isnan(other.blurVarianceThreshold));
  return sortMode == other.sortMode && ascending == other.ascending && sameThreshold && burstsTab == other.burstsTab &&
         everythingElseTab == other.everythingElseTab;
}

ReviewLists::ReviewLists(std::shared_ptr<const bridge::ScanSummaryDto> summary, ReviewListSettings settings)
    : summary_(std::move(summary)), settings_(settings) {}

void ReviewLists::setSummary(std::shared_ptr<const bridge::ScanSummaryDto> summary) {
  summary_ = std::move(summary);
  // These pointers lead into the summary just replaced, so they must not be read again.
  ordered_.reset();
  forgetEarlierTabs();
}

void ReviewLists::setSettings(const ReviewListSettings& settings) {
  // A settings change that does not touch the lists, such as the grouping sensitivity, keeps the
  // cached order and tabs.
  if (settings.sameAs(settings_)) return;
  settings_ = settings;
  ordered_.reset();
  forgetEarlierTabs();
}

void ReviewLists::hide(std::int64_t photoId) {
  // A repeated hide must not retire the tabs: holders of sharedTabs() take an unchanged pointer to
  // mean unchanged lists.
  if (hidden_.contains(photoId)) return;
  hidden_.insert(photoId);
  retireTabs();
}

void ReviewLists::unhide(std::int64_t photoId) {
  if (hidden_.remove(photoId)) retireTabs();
}

void ReviewLists::retireTabs() {
  // With no tabs built since the last change there is nothing to retire, so several hides in a row
  // cost one rebuild at the next read.
  if (!tabs_) return;
  // A count of 1 means that only retired_ holds these tabs, so their content may be moved out.
  const bool anyFree =
      std::any_of(retired_.begin(), retired_.end(), [](const BuiltTabs& t) { return t.use_count() == 1; });
  if (!anyFree && !copied_) {
    // Only reads the tabs; nothing takes from them until the copy has been taken.
    copySource_ = tabs_.get();
    // The task shares ownership of its source, so the tabs outlive the copying even when
    // forgetEarlierTabs() drops them meanwhile.
    copied_ = QtConcurrent::run(&backgroundPool(), [source = std::shared_ptr<const std::vector<ReviewTab>>(tabs_)] {
      return std::make_shared<std::vector<ReviewTab>>(*source);
    });
  }
  // The move leaves tabs_ null, which is what makes the next tabs() call rebuild.
  retired_.push_back(std::move(tabs_));
  if (retired_.size() > kRetiredKept) retired_.erase(retired_.begin());
}

ReviewLists::BuiltTabs ReviewLists::takeEarlierTabs() const {
  for (auto it = retired_.rbegin(); it != retired_.rend(); ++it) {
    // Tabs held elsewhere may be on show, and moving from them would empty what a view reads. The
    // copy's source is passed over as well, because the background task may be reading it.
    if (it->use_count() != 1 || (copied_ && it->get() == copySource_)) continue;
    BuiltTabs free = std::move(*it);
    // A reverse iterator's base() is one past its element, so next(it).base() is the very slot
    // that was just emptied.
    retired_.erase(std::next(it).base());
    return free;
  }
  // An unfinished copy is not waited for. The caller then copies the photos from the summary, and
  // the background copy stays available for a later rebuild.
  if (!copied_ || !copied_->isFinished()) return nullptr;
  BuiltTabs copy = copied_->result();
  copied_.reset();
  copySource_ = nullptr;
  return copy;
}

void ReviewLists::forgetEarlierTabs() {
  tabs_.reset();
  retired_.clear();
  copied_.reset();  // a copy still running ends alone
  copySource_ = nullptr;
}

ReviewSortMode ReviewLists::exactSortMode() const {
  return settings_.sortMode == ReviewSortMode::similarity ? ReviewSortMode::date : settings_.sortMode;
}

const std::vector<ReviewTab>& ReviewLists::tabs() const {
  if (!tabs_) {
    const BuiltTabs earlier = takeEarlierTabs();
    // The build leaves moved-from records behind in the earlier tabs. They have already left
    // retired_ and are freed at the end of this block, so no later build can take from them.
    tabs_ = std::make_shared<std::vector<ReviewTab>>(buildTabs(earlier.get()));
  }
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
    // With the bursts tab on, a similar burst moves out of this list. An exact group that is a
    // burst stays in both the exact and the burst list, whatever the switch.
    if (isSimilar(group) && !(settings_.burstsTab && group.isBurst)) lists.similar.push_back(&group);
    if (group.isBurst) lists.bursts.push_back(&group);
  }
  sortGroups(lists.exact, exactSortMode(), settings_.ascending);
  sortGroups(lists.similar, settings_.sortMode, settings_.ascending);
  sortGroups(lists.bursts, settings_.sortMode, settings_.ascending);

  for (const bridge::PhotoDto& photo : summary_->screenshots) lists.screenshots.push_back(&photo);
  for (const bridge::PhotoDto& photo : summary_->unusable) lists.lowQuality.push_back(&photo);
  for (const bridge::PhotoDto& photo : summary_->ungrouped) {
    // The live threshold only splits the ungrouped photos; those the scan listed as unusable are
    // low quality at any setting. At a threshold of 100, a photo not flagged by the scan goes to
    // low quality with a variance of 80 and to everything else with exactly 100.
    auto& list = isLiveUnusable(photo, settings_.blurVarianceThreshold) ? lists.lowQuality : lists.everythingElse;
    list.push_back(&photo);
  }
  sortForReview(lists.lowQuality);
  sortForReview(lists.everythingElse);
  return lists;
}

std::vector<ReviewTab> ReviewLists::buildTabs(std::vector<ReviewTab>* earlier) const {
  const Ordered& lists = ordered();
  std::vector<ReviewTab> tabs;
  for (const ReviewTabKind kind : presentTabKinds(settings_.burstsTab, settings_.everythingElseTab)) {
    ReviewTab* before = nullptr;
    if (earlier) {
      const auto found =
          std::find_if(earlier->begin(), earlier->end(), [kind](const ReviewTab& t) { return t.kind == kind; });
      if (found != earlier->end()) before = &*found;
    }
    switch (kind) {
      case ReviewTabKind::exactDuplicates:
        tabs.push_back(groupTab(kind, lists.exact, before));
        break;
      case ReviewTabKind::similar:
        tabs.push_back(groupTab(kind, lists.similar, before));
        break;
      case ReviewTabKind::bursts:
        tabs.push_back(groupTab(kind, lists.bursts, before));
        break;
      case ReviewTabKind::screenshots:
        tabs.push_back(flatTab(kind, lists.screenshots, before));
        break;
      case ReviewTabKind::lowQuality:
        tabs.push_back(flatTab(kind, lists.lowQuality, before));
        break;
      case ReviewTabKind::everythingElse:
        tabs.push_back(flatTab(kind, lists.everythingElse, before));
        break;
    }
    tabs.back().tabIndex = static_cast<int>(tabs.size()) - 1;
  }
  const auto texts = currentLocalizations().catalogue();
  for (ReviewTab& tab : tabs) tab.name = reviewTabName(*texts, tab.kind);
  return tabs;
}

ReviewTab ReviewLists::groupTab(ReviewTabKind kind, const std::vector<const bridge::GroupDto*>& groups,
                                ReviewTab* earlier) const {
  ReviewTab tab;
  tab.kind = kind;
  // At most every group: one allocation, no group moved as the list grows.
  tab.groups.reserve(groups.size());
  std::vector<bridge::GroupDto> none;
  std::vector<bridge::GroupDto>& shownBefore = earlier ? earlier->groups : none;
  std::size_t cursor = 0;
  std::vector<const bridge::PhotoDto*> members;
  for (const bridge::GroupDto* group : groups) {
    // Asked for before the group may be dropped below. Otherwise the cursor would stop at a
    // dropped group and nothing after it would be recognised.
    bridge::GroupDto* before = takeNext(shownBefore, cursor, group->id);
    members.clear();
    for (const bridge::PhotoDto& photo : group->photos) {
      if (isVisible(photo.id)) members.push_back(&photo);
    }
    // Counted before small groups are dropped: groups with 3 and 1 visible members give a label
    // count of 4 but one shown group.
    tab.labelCount += static_cast<std::int64_t>(members.size());
    if (members.size() < 2) continue;
    sortForReview(members);
    // The members must be sorted by now, because the earlier copy stores them in sorted order and
    // the comparison goes place by place.
    if (before && showsExactly(*before, *group, members)) {
      tab.groups.push_back(std::move(*before));
      continue;
    }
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

ReviewTab ReviewLists::flatTab(ReviewTabKind kind, const std::vector<const bridge::PhotoDto*>& photos,
                               ReviewTab* earlier) const {
  ReviewTab tab;
  tab.kind = kind;
  tab.flatPhotos.reserve(photos.size());
  std::vector<bridge::PhotoDto> none;
  std::vector<bridge::PhotoDto>& shownBefore = earlier ? earlier->flatPhotos : none;
  std::size_t cursor = 0;
  for (const bridge::PhotoDto* photo : photos) {
    // Also taken for a photo that is now hidden, so that the cursor passes it and later photos
    // still match.
    bridge::PhotoDto* before = takeNext(shownBefore, cursor, photo->id);
    if (!isVisible(photo->id)) continue;
    if (before) {
      tab.flatPhotos.push_back(std::move(*before));
    } else {
      // A photo shown again after being hidden is not in the earlier tab, so it is copied from the
      // summary.
      tab.flatPhotos.push_back(*photo);
    }
  }
  tab.labelCount = static_cast<std::int64_t>(tab.flatPhotos.size());
  return tab;
}

}  // namespace tovrin::app
