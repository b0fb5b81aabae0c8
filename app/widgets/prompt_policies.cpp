/*
 * Decides from counters and times alone, with no state of its own, whether a prompt may appear;
 * the caller supplies the current time and updates the counters.
 */
#include "widgets/prompt_policies.h"

namespace tovrin::app {

bool SharePromptPolicy::isBigCleanup(int64_t bytes, int64_t count) {
  return count >= kBigCleanupPhotos || bytes >= kBigCleanupBytes;
}

bool SharePromptPolicy::shouldShow(int64_t bigCleanups, bool done, std::optional<int64_t> lastShownMs, int64_t nowMs,
                                   int64_t shows) {
  if (done || bigCleanups < 2 || shows >= kMaxShows) return false;
  // With a last showing at day 0, day 59 is refused and day 60 allowed. A clock set back makes the
  // difference negative, which also refuses.
  return !lastShownMs || nowMs - *lastShownMs >= kMinGapMs;
}

bool TidyReminderOfferPolicy::qualifies(int64_t bytes, int64_t count) {
  return count >= kMinPhotos || bytes >= kMinBytes;
}

bool TidyReminderOfferPolicy::shouldOffer(TidyReminderCadence cadence, std::optional<int64_t> lastOfferedMs,
                                          int64_t nowMs, int64_t offers) {
  if (cadence != TidyReminderCadence::off || offers >= kMaxOffers) return false;
  return !lastOfferedMs || nowMs - *lastOfferedMs >= kMinGapMs;
}

}  // namespace tovrin::app
