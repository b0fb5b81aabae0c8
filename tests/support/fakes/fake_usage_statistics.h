// Usage counts recorded in memory, in the order they came, whether counting is on or not.
// `failAnswers` makes the notice's answers (setEnabled, noticeSeen) throw it, as a store
// that cannot write.
#pragma once

#include <exception>
#include <utility>
#include <vector>

#include "services/usage/usage_statistics.h"

namespace tovrin::testing {

class FakeUsageStatistics final : public app::UsageStatistics {
 public:
  void count(app::usage::UsageCounter counter) override { counted.push_back(counter); }
  void range(app::usage::UsageBucket bucket, int64_t value) override { ranges.emplace_back(bucket, value); }
  void duration(app::usage::UsageBucket bucket, std::chrono::milliseconds elapsed) override {
    ranges.emplace_back(bucket, elapsed.count());
  }
  QCoro::Task<> scanCompleted(const bridge::ScanSummaryDto&, std::chrono::milliseconds, bool) override {
    ++scansCompleted;
    co_return;
  }
  bool enabled() const override { return on; }
  bool shouldShowNotice() const override { return noticeDue; }
  QCoro::Task<> setEnabled(bool enable) override {
    if (failAnswers) std::rethrow_exception(failAnswers);
    on = enable;
    noticeDue = false;
    co_return;
  }
  QCoro::Task<> noticeSeen() override {
    if (failAnswers) std::rethrow_exception(failAnswers);
    noticeDue = false;
    co_return;
  }

  std::vector<app::usage::UsageCounter> counted;
  std::vector<std::pair<app::usage::UsageBucket, int64_t>> ranges;
  int scansCompleted = 0;
  bool on = false;
  bool noticeDue = false;
  std::exception_ptr failAnswers;
};

}  // namespace tovrin::testing
