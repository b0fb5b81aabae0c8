/*
 * Implements the Recommending interface by forwarding each call to the application's own functions
 * for sharing, rating and updating; the object holds no state, and the build's channel is resolved
 * anew at each question.
 */
#include "services/real_services.h"
#include "services/recommending/share_and_rate.h"
#include "services/system/distribution_channel.h"
#include "services/system/link_opener.h"
#include "services/updates/app_update.h"
#include "utils/current_localizations.h"

namespace tovrin::app {
namespace {

class RealRecommending final : public Recommending {
 public:
  // The `app::` qualifier is needed here and below: the plain name would find this member itself
  // instead of the free function.
  QCoro::Task<> shareApp(QWidget* control) override { return app::shareApp(control); }
  std::optional<RateStore> rateStore() const override { return currentRateStore(); }

  QCoro::Task<> rateApp(RateStore store, std::function<void(const QString&)> showMessage) override {
    return app::rateApp(
        currentLocalizations().catalogue(), store, [](QUrl url) { return openLinkOnDesktop(std::move(url)); },
        std::move(showMessage));
  }

  bool checksForUpdates() const override { return app::checksForUpdates(resolveDistributionChannel()); }
  UpdateChecker& updateChecker() override { return appUpdateChecker(); }
};

}  // namespace

std::unique_ptr<Recommending> makeRealRecommending() { return std::make_unique<RealRecommending>(); }

}  // namespace tovrin::app
