// The anonymous usage counts as the screens record them. Every call does nothing while
// counting is off or was never started. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <chrono>
#include <cstdint>

#include "bridge/records.h"
#include "services/usage/usage_bucket.h"
#include "services/usage/usage_counter.h"

namespace tovrin::app {

class UsageStatistics {
 public:
  virtual ~UsageStatistics() = default;
  virtual void count(usage::UsageCounter counter) = 0;
  virtual void range(usage::UsageBucket bucket, int64_t value) = 0;
  virtual void duration(usage::UsageBucket bucket, std::chrono::milliseconds elapsed) = 0;
  // A scan that ended with `summary` after `elapsed`; never fails. The summary is read before
  // the call returns: the task keeps no reference to it.
  virtual QCoro::Task<> scanCompleted(const bridge::ScanSummaryDto& summary, std::chrono::milliseconds elapsed,
                                      bool splitBursts) = 0;
  // The opt-in switch and the notice shown with the first results.
  virtual bool enabled() const = 0;
  virtual bool shouldShowNotice() const = 0;
  virtual QCoro::Task<> setEnabled(bool on) = 0;
  virtual QCoro::Task<> noticeSeen() = 0;
};

}  // namespace tovrin::app
