/*
 * Walks a scan summary once and keeps a hash from photo id to category and usage tab, from which
 * both lookups are answered. The order of the constructor's walks decides which place a photo gets
 * when it appears in several lists.
 */
#include "services/deletion/commit_categories.h"

#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

constexpr char kExactKind[] = "exact_duplicate";

}  // namespace

CommitCategories::CommitCategories(const bridge::ScanSummaryDto& summary, bool burstsTabEnabled) {
  // Later sources never override an earlier match, so each photo is placed once, in the order
  // of the rules: exact groups, other groups (summary order), screenshots, low quality.
  for (const bridge::GroupDto& group : summary.groups) {
    if (group.kind != kExactKind) continue;
    // No check is needed here: a photo met twice among exact groups gets the same place again.
    for (const bridge::PhotoDto& photo : group.photos)
      places_.insert(photo.id, {CommitCategory::none, usage::UsageTab::exact});
  }
  for (const bridge::GroupDto& group : summary.groups) {
    if (group.kind == kExactKind) continue;
    const usage::UsageTab tab = burstsTabEnabled && group.isBurst ? usage::UsageTab::bursts : usage::UsageTab::similar;
    for (const bridge::PhotoDto& photo : group.photos) {
      // The first group wins: a photo in a burst and later in a similar group stays under bursts
      // when that tab is on.
      if (!places_.contains(photo.id)) places_.insert(photo.id, {CommitCategory::similarGroup, tab});
    }
  }
  for (const bridge::PhotoDto& photo : summary.screenshots) {
    if (!places_.contains(photo.id))
      places_.insert(photo.id, {CommitCategory::screenshots, usage::UsageTab::screenshots});
  }
  for (const bridge::PhotoDto& photo : summary.unusable) {
    if (!places_.contains(photo.id)) places_.insert(photo.id, {CommitCategory::lowQuality, usage::UsageTab::quality});
  }
}

// An id that was never placed yields a default Place, so its category is none and its tab is
// other.
CommitCategory CommitCategories::categoryOf(std::int64_t photoId) const { return places_.value(photoId).category; }

usage::UsageTab CommitCategories::usageTabOf(std::int64_t photoId) const { return places_.value(photoId).tab; }

QString CommitCategories::label(CommitCategory category) {
  const auto texts = currentLocalizations().catalogue();
  switch (category) {
    case CommitCategory::similarGroup:
      return catalogueText(texts->reviewScreenCategorySimilarGroup());
    case CommitCategory::screenshots:
      return catalogueText(texts->commonScreenshots());
    case CommitCategory::lowQuality:
      return catalogueText(texts->commonLowQuality());
    case CommitCategory::none:
      // None leads to the heading shared by exact copies and photos without a place.
      break;
  }
  return catalogueText(texts->reviewScreenCategoryExactOrEverythingElse());
}

}  // namespace tovrin::app
