// The prompts' decisions at their bounds: what counts as a big clean-up and as a fair one,
// the share banner's second clean-up, three showings and 60 days, the tidy offer's cadence,
// two offers and 14 days.
#include "widgets/prompt_policies.h"

#include <gtest/gtest.h>

#include "support/byte_units.h"

namespace tovrin::app {
namespace {

using testing::kMiB;
// A fixed now, handed to the policies as an argument, so that a row can sit exactly on a bound:
// kNowMs - 60 * kDayMs + 1 is one millisecond short of 60 days.
constexpr int64_t kNowMs = 1'781'510'400'000;
constexpr int64_t kDayMs = 86'400'000;

// Either measure is enough, and a bound counts as reached: 0 bytes with 50 items is big, and so is
// 500 MiB with 0 items. The row with 500 MiB less one byte and 49 items misses both big limits by
// one, yet it is fair, as 50 MiB or 10 items suffice there.
TEST(PromptPoliciesTest, SizesThatCount) {
  const struct {
    int64_t bytes;
    int64_t count;
    bool big;
    bool fair;
  } cases[] = {
      {400 * kMiB, 49, false, true},
      {0, 50, true, true},
      {500 * kMiB - 1, 49, false, true},
      {500 * kMiB, 0, true, true},
      {50 * kMiB - 1, 9, false, false},
      {50 * kMiB, 0, false, true},
      {0, 10, false, true},
      {0, 9, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SharePromptPolicy::isBigCleanup(c.bytes, c.count), c.big) << c.bytes << " " << c.count;
    EXPECT_EQ(TidyReminderOfferPolicy::qualifies(c.bytes, c.count), c.fair) << c.bytes << " " << c.count;
  }
}

// The shows value counts the showings before this one: with 2 a third is allowed after 61 days,
// with 3 the same wait no longer helps. Rows with std::nullopt have no earlier showing, so they
// turn on the clean-up count and the done flag.
TEST(PromptPoliciesTest, TheShareBannerComesFromTheSecondBigCleanUpAtMostThreeTimes60DaysApart) {
  const struct {
    const char* what;
    int64_t bigCleanups;
    bool done;
    std::optional<int64_t> lastShown;
    int64_t shows;
    bool show;
  } cases[] = {
      {"first big clean-up", 1, false, std::nullopt, 0, false},
      {"second", 2, false, std::nullopt, 0, true},
      {"answered for good", 5, true, std::nullopt, 0, false},
      {"third showing", 4, false, kNowMs - 61 * kDayMs, 2, true},
      {"a fourth showing", 6, false, kNowMs - 61 * kDayMs, 3, false},
      {"60 days less 1 ms", 3, false, kNowMs - 60 * kDayMs + 1, 1, false},
      {"exactly 60 days", 3, false, kNowMs - 60 * kDayMs, 1, true},
      {"60 days and 1 ms", 3, false, kNowMs - 60 * kDayMs - 1, 1, true},
      {"30 days later", 3, false, kNowMs - 30 * kDayMs, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SharePromptPolicy::shouldShow(c.bigCleanups, c.done, c.lastShown, kNowMs, c.shows), c.show) << c.what;
  }
}

// A weekly or monthly reminder refuses even a first offer. In the last row the latest offer lies
// 90 days back, well past the 14, so the count of 2 alone refuses it.
TEST(PromptPoliciesTest, TheTidyOfferComesWhileNoReminderIsOnAtMostTwice14DaysApart) {
  using Cadence = TidyReminderCadence;
  const struct {
    const char* what;
    Cadence cadence;
    std::optional<int64_t> lastOffered;
    int64_t offers;
    bool offer;
  } cases[] = {
      {"first", Cadence::off, std::nullopt, 0, true},
      {"reminder weekly", Cadence::weekly, std::nullopt, 0, false},
      {"reminder monthly", Cadence::monthly, std::nullopt, 0, false},
      {"14 days less 1 ms", Cadence::off, kNowMs - 14 * kDayMs + 1, 1, false},
      {"exactly 14 days", Cadence::off, kNowMs - 14 * kDayMs, 1, true},
      {"14 days and 1 ms", Cadence::off, kNowMs - 14 * kDayMs - 1, 1, true},
      {"a third offer", Cadence::off, kNowMs - 90 * kDayMs, 2, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TidyReminderOfferPolicy::shouldOffer(c.cadence, c.lastOffered, kNowMs, c.offers), c.offer) << c.what;
  }
}

}  // namespace
}  // namespace tovrin::app
