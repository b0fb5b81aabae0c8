// The daily purge over a trash library the test fakes, ticked by a timer the test drives: a
// run at start and one per tick of 86,400 s, with the stored settings (an entry past the
// default 30 days goes), and a failing run logged at warn.
#include "startup/daily_trash_purge.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTest>

#include "services/diagnostics/diagnostics_log.h"
#include "services/trash/trash_api.h"
#include "support/await_task.h"
#include "support/fake_trash_library.h"
#include "support/log_home.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::Json;

// Holds the tick instead of waiting for it.
class HandTimer final : public RepeatingTimer {
 public:
  void start(std::chrono::seconds period, std::function<void()> tick) override {
    periods.push_back(period);
    tick_ = std::move(tick);
  }
  void fire() const { tick_(); }

  std::vector<std::chrono::seconds> periods;

 private:
  std::function<void()> tick_;
};

class DailyTrashPurgeTest : public testing::LogHomeTest {
 protected:
  DailyTrashPurgeTest() {
    awaitTask(log_.init());
    auto timer = std::make_unique<HandTimer>();
    timer_ = timer.get();
    purge_ = std::make_unique<DailyTrashPurge>(trash_, log_, std::move(timer));
  }

  bridge::TrashEntryDto trashedDaysAgo(const std::string& id, qint64 days) const {
    const qint64 at = QDateTime::currentSecsSinceEpoch() - days * 86'400;
    return {id,
            "/home/anna/Pictures/" + id + ".jpg",
            folder_.filePath(QString::fromStdString(id)).toStdString(),
            at,
            std::nullopt,
            false};
  }
  // The purge lines of the log, waiting until `count` of them are there.
  QList<Json> purgeLines(qsizetype count) const {
    QList<Json> lines;
    const auto collect = [&] {
      lines.clear();
      for (const Json& line : jsonLines(currentLog())) {
        if (line["ev"] == "trash_purge") lines.append(line);
      }
      return lines.size() >= count;
    };
    EXPECT_TRUE(QTest::qWaitFor(collect, 60'000)) << "expected " << count << " purge lines";
    return lines;
  }

  QTemporaryDir folder_;
  DiagnosticsLog log_;
  testing::FakeTrashLibrary library_;
  TrashDriveStore drives_{folder_.filePath(QStringLiteral("trash_drives.json"))};
  TrashIndexLock lock_;
  TrashApi trash_{library_, drives_, lock_};
  HandTimer* timer_ = nullptr;
  std::unique_ptr<DailyTrashPurge> purge_;
};

TEST_F(DailyTrashPurgeTest, RunsAtStartAndOnEveryTickOfADayWithTheStoredSettings) {
  library_.entries = {trashedDaysAgo("old", 31), trashedDaysAgo("recent", 29)};
  purge_->start();
  ASSERT_EQ(purgeLines(1).size(), 1);
  EXPECT_EQ(library_.calls, QStringList({QStringLiteral("list"), QStringLiteral("remove old")}));
  ASSERT_EQ(timer_->periods, std::vector<std::chrono::seconds>{std::chrono::seconds(86'400)});

  library_.entries.push_back(trashedDaysAgo("older", 40));
  timer_->fire();
  const QList<Json> lines = purgeLines(2);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(library_.calls.mid(2), QStringList({QStringLiteral("list"), QStringLiteral("remove older")}));
  for (const Json& line : lines) {
    EXPECT_EQ(line["lvl"], "info");
    EXPECT_EQ(line["f"].dump(), R"({"ok":true})");
  }
}

// Trash days the settings screen never stores, as a hand-edited file may hold them: the purge
// runs with the default of 30 days and keeps what is younger.
TEST_F(DailyTrashPurgeTest, StoredTrashDaysOutOfRangePurgeAsTheDefault) {
  const char* const files[] = {
      R"({"auto_empty_trash_days": 213492408260})",
      R"({"auto_empty_trash_days": 9223372036854775807})",
      R"({"auto_empty_trash_days": -5})",
  };
  int runs = 0;
  for (const char* file : files) {
    SCOPED_TRACE(file);
    writePreferencesFile(file);
    library_.calls.clear();
    library_.entries = {trashedDaysAgo("old", 31), trashedDaysAgo("recent", 1)};
    awaitTask(purge_->runOnce());
    ASSERT_EQ(purgeLines(++runs).size(), runs);
    EXPECT_EQ(library_.calls, QStringList({QStringLiteral("list"), QStringLiteral("remove old")}));
  }
}

TEST_F(DailyTrashPurgeTest, AFailingRunIsLoggedAtWarnAndTheNextTickRunsAgain) {
  library_.failListing = true;
  purge_->start();
  const QList<Json> failed = purgeLines(1);
  ASSERT_EQ(failed.size(), 1);
  EXPECT_EQ(failed[0]["lvl"], "warn");
  EXPECT_EQ(failed[0]["f"]["error"], "listing failed");
  EXPECT_FALSE(failed[0]["f"].contains("ok"));

  library_.failListing = false;
  timer_->fire();
  const QList<Json> lines = purgeLines(2);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1]["lvl"], "info");
}

}  // namespace
}  // namespace tovrin::app
