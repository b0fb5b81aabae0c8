/*
 * Joins the recommending interface to the free functions for sharing, rating and updates. It keeps
 * no state: the catalogue, the store and the distribution channel are asked for again at each
 * call.
 */
#include "services/app_update.h"
#include "services/current_localizations.h"
#include "services/distribution_channel.h"
#include "services/link_opener.h"
#include "services/share_and_rate.h"
#include "shell/services/real_services.h"

namespace tovrin::app {
namespace {

class RealRecommending final : public Recommending {
 public:
  // The app:: prefix is needed: inside the class the bare name finds this method first, which
  // would then call itself.
  QCoro::Task<> shareApp(QWidget* control) override { return app::shareApp(control); }
  std::optional<RateStore> rateStore() const override { return currentRateStore(); }

  QCoro::Task<> rateApp(RateStore store, std::function<void(const QString&)> showMessage) override {
    return app::rateApp(currentLocalizations().catalogue(), store,
                        [](QUrl url) { return openLinkOnDesktop(std::move(url)); }, std::move(showMessage));
  }

  bool checksForUpdates() const override { return app::checksForUpdates(resolveDistributionChannel()); }
  UpdateChecker& updateChecker() override { return appUpdateChecker(); }
};

}  // namespace

// The class is local to this source, so this factory is the way to get one.
std::unique_ptr<Recommending> makeRealRecommending() { return std::make_unique<RealRecommending>(); }

}  // namespace tovrin::app
