// Settings kept in memory: `stored` is what load answers and save replaces (unless
// `saveFailure` is set).
#pragma once

#include <exception>

#include "services/settings/settings_service.h"
#include "support/fakes/answer_hold.h"

namespace tovrin::testing {

class FakeSettingsService final : public app::SettingsService {
 public:
  QCoro::Task<app::AppSettings> load() override {
    co_await hold.passage();
    const app::AppSettings settings = stored;
    co_return settings;
  }

  QCoro::Task<> save(app::AppSettings settings) override {
    co_await hold.passage();
    if (saveFailure) std::rethrow_exception(saveFailure);
    stored = std::move(settings);
    ++saves;
  }

  app::AppSettings stored;
  int saves = 0;
  std::exception_ptr saveFailure;  // save throws it and stores nothing
  AnswerHold hold;
};

}  // namespace tovrin::testing
