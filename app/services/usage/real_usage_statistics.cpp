/*
 * Connects the UsageStatistics interface to the static Usage calls, to which the overrides forward
 * directly, except scanCompleted, which goes through recordScanCompleted. The class has no state
 * of its own: an object made before Usage::start has finished begins to count once the recorder is
 * installed.
 */
#include "services/real_services.h"
#include "services/usage/usage.h"
#include "services/usage/usage_scan_record.h"

namespace tovrin::app {
namespace {

using usage::Usage;

class RealUsageStatistics final : public UsageStatistics {
 public:
  void count(usage::UsageCounter counter) override { Usage::count(counter); }
  void range(usage::UsageBucket bucket, int64_t value) override { Usage::range(bucket, value); }
  void duration(usage::UsageBucket bucket, std::chrono::milliseconds elapsed) override {
    Usage::duration(bucket, elapsed);
  }

  QCoro::Task<> scanCompleted(const bridge::ScanSummaryDto& summary, std::chrono::milliseconds elapsed,
                              bool splitBursts) override {
    // Not a coroutine itself: the task is passed on for the caller to await.
    return recordScanCompleted(summary, elapsed, splitBursts);
  }

  bool enabled() const override { return Usage::enabled(); }
  bool shouldShowNotice() const override { return Usage::shouldShowNotice(); }
  QCoro::Task<> setEnabled(bool on) override { return Usage::setEnabled(on); }
  QCoro::Task<> noticeSeen() override { return Usage::noticeSeen(); }
};

}  // namespace

std::unique_ptr<UsageStatistics> makeRealUsageStatistics() { return std::make_unique<RealUsageStatistics>(); }

}  // namespace tovrin::app
