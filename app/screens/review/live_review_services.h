// The review's services over the application's own: the bridge client (kernel/api.h), the
// stored settings, the usage statistics, friendly errors and the diagnostics log.
#pragma once

#include "screens/review/review_services.h"

namespace tovrin::app {

class LiveReviewServices final : public ReviewServices {
 public:
  QCoro::Task<> setDecision(std::int64_t photoId, std::optional<std::string> decision) override;
  QCoro::Task<bridge::RegroupResultDto> reclusterPhotos(std::vector<std::int64_t> photoIds,
                                                        std::vector<bridge::ScanRootDto> roots,
                                                        bridge::ScanOptionsDto options) override;
  QCoro::Task<AppSettings> loadSettings() override;
  QCoro::Task<> saveSettings(AppSettings settings) override;
  void count(usage::UsageCounter counter) override;
  void range(usage::UsageBucket bucket, std::int64_t value) override;
  QString friendlyError(const QString& where, const std::exception& error) override;
  void logUnshownError(const QString& where, const std::exception& error) override;
};

}  // namespace tovrin::app
