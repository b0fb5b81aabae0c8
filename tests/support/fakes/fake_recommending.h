// Sharing and rating recorded in memory; rateApp opens nothing and tells `rateFailure` when
// set. The update checker is a real one that is never asked (its status stays idle) unless a
// test points it at a loopback server.
#pragma once

#include <optional>

#include "services/recommending/recommending.h"

namespace tovrin::testing {

class FakeRecommending final : public app::Recommending {
 public:
  QCoro::Task<> shareApp(QWidget*) override {
    ++shares;
    co_return;
  }
  std::optional<app::RateStore> rateStore() const override { return store; }
  QCoro::Task<> rateApp(app::RateStore, std::function<void(const QString&)> showMessage) override {
    ++ratings;
    if (rateFailure) showMessage(*rateFailure);
    co_return;
  }
  bool checksForUpdates() const override { return updatesChecked; }
  app::UpdateChecker& updateChecker() override { return checker; }

  int shares = 0;
  int ratings = 0;
  std::optional<app::RateStore> store;
  std::optional<QString> rateFailure;
  bool updatesChecked = true;
  app::UpdateChecker checker{QStringLiteral("directDmg")};
};

}  // namespace tovrin::testing
