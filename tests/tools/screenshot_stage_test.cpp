// The stage the screenshot renderer and the tests that lay out its states build each state
// on: a state starts from empty preferences whatever the states before it wrote, also through
// a write that was still queued when its stage ended.
#include "tools/screenshots/screenshot_stage.h"

#include <gtest/gtest.h>

#include <QVariant>

#include "services/settings/preferences.h"
#include "support/await_task.h"
#include "utils/detached_task.h"

namespace tovrin::tools {
namespace {

const QString kKey = QStringLiteral("screenshot_stage_test");

QCoro::Task<> write(int value) {
  return app::Preferences::batch([value](app::PreferencesStore& store) { store.setValue(kKey, value); });
}

TEST(ScreenshotStageTest, EveryStateStartsFromEmptyPreferences) {
  QVariant seen;
  const ScreenshotState states[] = {
      {QStringLiteral("writes"), [](ScreenshotShot&) { testing::awaitTask(write(1)); }, {}},
      {QStringLiteral("reads"),
       [&seen](ScreenshotShot&) {
         seen = testing::awaitTask(
             app::Preferences::batch([](app::PreferencesStore& store) { return store.value(kKey); }));
       },
       {}},
      {QStringLiteral("leaves a write queued"), [](ScreenshotShot&) { app::detach(write(2)); }, {}},
  };
  for (const ScreenshotState& state : {states[0], states[1], states[2], states[1]}) {
    SCOPED_TRACE(state.name.toStdString());
    QWidget window;
    stageScreenshot(state, {nullptr, QStringLiteral("light"), QStringLiteral("en"), QSize(400, 300)}, window);
    if (state.name == states[1].name) {
      EXPECT_FALSE(seen.isValid()) << "read " << seen.toString().toStdString();
    }
  }
}

}  // namespace
}  // namespace tovrin::tools
