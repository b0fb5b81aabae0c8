/*
 * Passes each load and save straight to AppSettings and keeps no copy between calls.
 */
#include "services/real_services.h"

namespace tovrin::app {
namespace {

class RealSettingsService final : public SettingsService {
 public:
  QCoro::Task<AppSettings> load() override { return AppSettings::load(); }

  QCoro::Task<> save(AppSettings settings) override {
    // The settings live in this coroutine's frame, so they last until the save ends.
    QCoro::Task<> saving = settings.save();
    co_await saving;
  }
};

}  // namespace

std::unique_ptr<SettingsService> makeRealSettingsService() { return std::make_unique<RealSettingsService>(); }

}  // namespace tovrin::app
