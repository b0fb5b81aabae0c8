// The daily value buckets: each has a wire name, the kind of range it is reported as, and
// how a second value of the same day combines with the stored one.
#pragma once

#include <optional>
#include <string_view>

#include "services/usage/usage_enums.h"

namespace tovrin::app::usage {

enum class UsageBucket {
  libraryPhotos,
  foundExact,
  foundSimilar,
  foundBursts,
  foundScreenshots,
  foundQuality,
  foundOther,
  deletedExact,
  deletedSimilar,
  deletedBursts,
  deletedScreenshots,
  deletedQuality,
  deletedOther,
  deletedPerCommit,
  decisionAcceptAll,
  scanDuration,
  reviewDuration,
  reviewToCommit,
  launchToFirstScan,
  reclaimableSize,
  freedSize,
};
inline constexpr int kUsageBucketCount = 21;

// "libraryPhotos", "found.exact", "deleted.other", "decision.acceptAll", ...
std::string_view bucketWireName(UsageBucket bucket);
// The bucket sent under `wire`; nullopt for a name no bucket has.
std::optional<UsageBucket> bucketFromWireName(std::string_view wire);
RangeKind bucketRangeKind(UsageBucket bucket);
RangeCombine bucketCombine(UsageBucket bucket);

// The bucket of photos a completed scan found for `tab` ("found." and the tab's name).
UsageBucket foundBucket(UsageTab tab);
// The bucket of photos a commit deleted from `tab` ("deleted." and the tab's name).
UsageBucket deletedBucket(UsageTab tab);

}  // namespace tovrin::app::usage
