// The application's live copy of the settings: the file is read once, saves go through it,
// and a failed save leaves the copy as it was.
#include "services/settings/live_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/await_task.h"
#include "support/preferences_home.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

class LiveSettingsTest : public testing::PreferencesTest {
 protected:
  // What another program writes into the file behind the live copy's back.
  void writeBehindItsBack(double sensitivity) {
    AppSettings other;
    other.duplicateSensitivity = sensitivity;
    awaitTask(other.save());
    forceReadFromDisk();
  }

  // Turns the preferences folder into a plain file, so that every write of the store fails
  // (whatever the user's rights: the tests may run as root).
  void blockTheStore() {
    const QString folder = QFileInfo(preferencesPath()).absolutePath();
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }

  LiveSettings live;
};

TEST_F(LiveSettingsTest, TheFileIsReadOnceAndSavesReachTheNextLoad) {
  writeBehindItsBack(0.3);
  EXPECT_EQ(awaitTask(live.load()).duplicateSensitivity, 0.3);

  writeBehindItsBack(0.9);
  EXPECT_EQ(awaitTask(live.load()).duplicateSensitivity, 0.3) << "answered from memory";

  AppSettings changed = awaitTask(live.load());
  changed.duplicateSensitivity = 0.8;
  awaitTask(live.save(changed));
  EXPECT_EQ(awaitTask(live.load()).duplicateSensitivity, 0.8);
  forceReadFromDisk();
  EXPECT_EQ(awaitTask(AppSettings::load()).duplicateSensitivity, 0.8) << "and written to the file";
}

TEST_F(LiveSettingsTest, ASaveBeforeTheFirstLoadIsWhatLoadsAnswer) {
  writeBehindItsBack(0.3);
  AppSettings mine;
  mine.duplicateSensitivity = 0.6;
  awaitTask(live.save(mine));
  EXPECT_EQ(awaitTask(live.load()), mine);
}

TEST_F(LiveSettingsTest, AFailedSaveKeepsTheCopy) {
  writeBehindItsBack(0.3);
  const AppSettings loaded = awaitTask(live.load());

  blockTheStore();
  AppSettings changed = loaded;
  changed.duplicateSensitivity = 0.8;
  EXPECT_ANY_THROW(awaitTask(live.save(changed)));
  EXPECT_EQ(awaitTask(live.load()), loaded) << "the copy stays what the file holds";
}

}  // namespace
}  // namespace tovrin::app
