/*
 * Answers questions about the daily buckets from one constant table. An enum value serves as the
 * row index, and a wire name is found by a linear search whose index is cast back to the enum. The
 * buckets of a tab are reached by building their wire name and using that same search.
 */
#include "services/usage/usage_bucket.h"

#include <array>
#include <string>

namespace tovrin::app::usage {

namespace {

struct BucketInfo {
  std::string_view wire;
  RangeKind kind;
  RangeCombine combine;
};

using enum RangeKind;
constexpr RangeCombine kLargest = RangeCombine::max;
constexpr RangeCombine kSum = RangeCombine::sum;

// Rows must stand in the order of UsageBucket, since the position is the only link between them.
// With kLargest, values of 40 and 25 on one day leave 40; with kSum they give 65.
constexpr std::array<BucketInfo, kUsageBucketCount> kBuckets{{
    {"libraryPhotos", photos, kLargest},
    {"found.exact", photos, kLargest},
    {"found.similar", photos, kLargest},
    {"found.bursts", photos, kLargest},
    {"found.screenshots", photos, kLargest},
    {"found.quality", photos, kLargest},
    {"found.other", photos, kLargest},
    {"deleted.exact", photos, kSum},
    {"deleted.similar", photos, kSum},
    {"deleted.bursts", photos, kSum},
    {"deleted.screenshots", photos, kSum},
    {"deleted.quality", photos, kSum},
    {"deleted.other", photos, kSum},
    {"deletedPerCommit", photos, kLargest},
    {"decision.acceptAll", photos, kSum},
    {"scanDuration", duration, kLargest},
    {"reviewDuration", duration, kSum},
    {"reviewToCommit", duration, kLargest},
    {"launchToFirstScan", duration, kLargest},
    {"reclaimableSize", size, kLargest},
    {"freedSize", size, kSum},
}};

// A value outside the table throws std::out_of_range.
const BucketInfo& info(UsageBucket bucket) { return kBuckets.at(static_cast<size_t>(bucket)); }

UsageBucket bucketNamed(std::string_view prefix, UsageTab tab) {
  // Needs a row for each tab under both prefixes, because the result is dereferenced untested:
  // "found." and "bursts" give "found.bursts", row 3. Renaming a tab means renaming its two rows
  // as well.
  return *bucketFromWireName(std::string(prefix) + std::string(tabName(tab)));
}

}  // namespace

std::string_view bucketWireName(UsageBucket bucket) { return info(bucket).wire; }

std::optional<UsageBucket> bucketFromWireName(std::string_view wire) {
  for (size_t i = 0; i < kBuckets.size(); ++i) {
    if (kBuckets[i].wire == wire) return static_cast<UsageBucket>(i);
  }
  return std::nullopt;
}

RangeKind bucketRangeKind(UsageBucket bucket) { return info(bucket).kind; }

RangeCombine bucketCombine(UsageBucket bucket) { return info(bucket).combine; }

UsageBucket foundBucket(UsageTab tab) { return bucketNamed("found.", tab); }

UsageBucket deletedBucket(UsageTab tab) { return bucketNamed("deleted.", tab); }

}  // namespace tovrin::app::usage
