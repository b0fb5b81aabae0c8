// The log of settings the preferences file held unusable values for: one warning per key,
// however often the settings are read.
#include "services/settings/rejected_settings_log.h"

#include <gtest/gtest.h>

#include "services/diagnostics/diagnostics_log.h"
#include "support/await_task.h"
#include "support/log_home.h"

namespace tovrin::app {
namespace {

using testing::Json;

class RejectedSettingsLogTest : public testing::LogHomeTest {};

TEST_F(RejectedSettingsLogTest, NamesEachKeyOnceAtWarn) {
  DiagnosticsLog log;
  testing::awaitTask(log.init());
  RejectedSettingsLog rejected(log);
  rejected.report({"auto_empty_trash_days", "blur_sensitivity"});
  rejected.report({"auto_empty_trash_days", "keep_count_small"});
  rejected.report({});
  testing::processPostedEvents();

  QStringList keys;
  for (const Json& line : jsonLines(currentLog())) {
    if (line["ev"] != "setting_rejected") continue;
    EXPECT_EQ(line["lvl"], "warn");
    EXPECT_EQ(testing::keysOf(line["f"]), std::vector<std::string>{"key"});
    keys << QString::fromStdString(line["f"]["key"].get<std::string>());
  }
  EXPECT_EQ(keys, (QStringList{"auto_empty_trash_days", "blur_sensitivity", "keep_count_small"}));
}

}  // namespace
}  // namespace tovrin::app
