// The trash rows' small decisions: the trashed-at text in two zones and three languages, the
// drive name of a path, and the restore control's shrinking at 40 % of the row.
#include "screens/trash_screen/trash_row_text.h"

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

TEST(TrashRowTextTest, TrashedAtInLocalTimeInTheLanguagesShortFormat) {
  const QTimeZone berlin("Europe/Berlin");
  const QTimeZone newYork("America/New_York");
  const struct {
    const char* name;
    const char* locale;
    qint64 seconds;
    QTimeZone zone;
    const char* shown;
  } cases[] = {
      {"winter, Berlin", "en", 1'709'798'700, berlin, "3/7/24 9:05 AM"},
      {"winter, New York", "en", 1'709'798'700, newYork, "3/7/24 3:05 AM"},
      {"day before in New York", "en", 1'709'766'000, newYork, "3/6/24 6:00 PM"},
      {"summer time, Berlin", "en", 1'719'792'000, berlin, "7/1/24 2:00 AM"},
      {"winter, Berlin, German", "de", 1'709'798'700, berlin, "07.03.24 09:05"},
      {"day before in New York, German", "de", 1'709'766'000, newYork, "06.03.24 18:00"},
      {"winter, Berlin, Japanese", "ja", 1'709'798'700, berlin, "2024/03/07 9:05"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatTrashedAt(c.seconds, l10n::parseLocale(c.locale), c.zone), QString::fromUtf8(c.shown)) << c.name;
  }
}

TEST(TrashRowTextTest, DriveNameOfLinuxMountsAndPlainPaths) {
  const struct {
    const char* path;
    const char* drive;
  } cases[] = {
      {"/media/kim/Archive/2019/a.jpg", "Archive"},
      {"/run/media/kim/USB STICK/a.jpg", "USB STICK"},
      {"/mnt/photos/a.jpg", "photos"},
      {"/Volumes/Archive/a.jpg", "Archive"},
      {"/Users/kim/a.jpg", "Users"},
      {"/home/kim/Pictures/a.jpg", "home"},
      {"//media//kim//Disk/a.jpg", "Disk"},
      {"C:\\Photos\\a.jpg", "C:"},
      {"/media/kim", "media"},
      {"/run/a.jpg", "run"},
      {"/", "/"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trashDriveName(QString::fromUtf8(c.path)), QString::fromUtf8(c.drive)) << c.path;
  }
}

TEST(TrashRowTextTest, RestoreControlShrinksPastFortyPercentOfTheRow) {
  const struct {
    int labelWidth;
    int rowWidth;
    bool compact;
  } cases[] = {
      {50, 250, false},  // 100 is exactly 40 % of 250
      {51, 250, true},  {50, 249, true}, {60, 1000, false}, {350, 1000, false}, {351, 1000, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(restoreIsCompact(c.labelWidth, c.rowWidth), c.compact) << c.labelWidth << " in " << c.rowWidth;
  }
}

}  // namespace
}  // namespace tovrin::app
