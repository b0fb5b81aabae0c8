// What the usage statistics' tests share: a state store in memory, a clock set by hand, and
// a recorder made over both, loaded with a state the test writes.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <memory>
#include <optional>
#include <string>

#include "services/usage/usage_recorder.h"
#include "services/usage/usage_state_store.h"
#include "support/await_task.h"
#include "support/manual_clock.h"

namespace tovrin::testing {

class MemoryUsageStateStore final : public app::usage::UsageStateStore {
 public:
  std::optional<std::string> text;
  int writes = 0;

  QCoro::Task<std::optional<std::string>> read() override { co_return text; }
  QCoro::Task<> write(std::string written) override {
    text = std::move(written);
    ++writes;
    co_return;
  }
};

// The instant of `hour` o'clock local time on the given day, so that the day texts the
// recorder works out do not depend on the machine's time zone.
inline QDateTime localTime(int year, int month, int day, int hour = 12) {
  return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::LocalTime).toUTC();
}

class UsageRecorderTest : public ::testing::Test {
 protected:
  UsageRecorderTest() { clock.set(localTime(2026, 11, 10)); }

  // The configuration tests start from: gate open, counting on by default, version 1.4.2.
  app::usage::UsageConfig config() {
    app::usage::UsageConfig made;
    made.store = store;
    made.allowed = true;
    made.defaultOn = true;
    made.version = "1.4.2";
    made.roll = [] { return 42; };
    made.clock = &clock;
    made.requestLimit = std::chrono::milliseconds(400);
    return made;
  }

  // A recorder of `configuration`, loaded.
  std::unique_ptr<app::usage::UsageRecorder> loaded(app::usage::UsageConfig configuration) {
    auto recorder = std::make_unique<app::usage::UsageRecorder>(std::move(configuration));
    awaitTask(recorder->load());
    return recorder;
  }
  std::unique_ptr<app::usage::UsageRecorder> loaded() { return loaded(config()); }

  // The state as the store holds it now.
  app::usage::UsageRecorderState stored() const { return app::usage::decodeUsageState(store->text.value_or("")); }

  std::shared_ptr<MemoryUsageStateStore> store = std::make_shared<MemoryUsageStateStore>();
  ManualClock clock;
};

}  // namespace tovrin::testing
