// When the prompts after a commit appear: pure decisions over the counters and times the
// prompts keep in the preferences (times in whole milliseconds since the Unix epoch).
#pragma once

#include <cstdint>
#include <optional>

#include "services/settings/settings_enumerations.h"

namespace tovrin::app {

struct SharePromptPolicy {
  static constexpr int64_t kBigCleanupPhotos = 50;
  static constexpr int64_t kBigCleanupBytes = 524'288'000;  // 500 MiB
  static constexpr int64_t kMaxShows = 3;
  static constexpr int64_t kMinGapMs = 60LL * 86'400'000;  // 60 days

  // A commit of at least 50 photos or 500 MiB.
  static bool isBigCleanup(int64_t bytes, int64_t count);
  // Never when answered for good, before the second big clean-up, after three showings, or
  // within 60 days of the last showing.
  static bool shouldShow(int64_t bigCleanups, bool done, std::optional<int64_t> lastShownMs, int64_t nowMs,
                         int64_t shows);
};

struct TidyReminderOfferPolicy {
  static constexpr int64_t kMinPhotos = 10;
  static constexpr int64_t kMinBytes = 52'428'800;  // 50 MiB
  static constexpr int64_t kMaxOffers = 2;
  static constexpr int64_t kMinGapMs = 14LL * 86'400'000;  // 14 days
  // What accepting stores as the offer count: no further offers.
  static constexpr int64_t kOffersWhenAccepted = 2;

  // A commit of at least 10 photos or 50 MiB.
  static bool qualifies(int64_t bytes, int64_t count);
  // Never while a reminder is on, after two offers, or within 14 days of the last offer.
  static bool shouldOffer(TidyReminderCadence cadence, std::optional<int64_t> lastOfferedMs, int64_t nowMs,
                          int64_t offers);
};

}  // namespace tovrin::app
