// Where a pending deletion stands in the review: the category the commit screen groups its
// rows by, and the review tab its deletion is counted under in the usage statistics. Both are
// read from one index built once over a summary, so asking for every queued photo stays
// linear in the summary's size.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>

#include "bridge/records.h"
#include "services/usage/usage_enums.h"

namespace tovrin::app {

enum class CommitCategory { none, similarGroup, screenshots, lowQuality };

class CommitCategories {
 public:
  // `burstsTabEnabled`: a burst group's photos count under the bursts tab.
  CommitCategories(const bridge::ScanSummaryDto& summary, bool burstsTabEnabled);

  // First match: a member of an exact-copy group: none; of another group: similar group; a
  // screenshot; a low-quality photo; else none.
  CommitCategory categoryOf(std::int64_t photoId) const;
  // The category's heading in the current language.
  static QString label(CommitCategory category);
  QString labelOf(std::int64_t photoId) const { return label(categoryOf(photoId)); }
  // First match: exact; the first other group holding it: bursts (when that tab is on and the
  // group is a burst) or similar; screenshots; quality; other.
  usage::UsageTab usageTabOf(std::int64_t photoId) const;

 private:
  struct Place {
    CommitCategory category = CommitCategory::none;
    usage::UsageTab tab = usage::UsageTab::other;
  };
  QHash<std::int64_t, Place> places_;
};

}  // namespace tovrin::app
