// The trash rows' small decisions: the trashed-at text in two zones, the drive name of a path,
// and the restore control's shrinking at 40 % of the row.
#include "screens/trash_screen/trash_row_text.h"

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

// Tables of cases check three small decisions of a trash row, each case giving its input and the
// exact answer expected. Times go in as Unix seconds with an explicit zone, so the results don't
// depend on the machine's own zone. The second 1,709,798,700 is 08:05 UTC, hence 09:05 in Berlin
// and 03:05 in New York.
TEST(TrashRowTextTest, TrashedAtInLocalTimeWithAnUnpaddedYear) {
  const QTimeZone berlin("Europe/Berlin");
  const QTimeZone newYork("America/New_York");
  const struct {
    const char* name;
    qint64 seconds;
    QTimeZone zone;
    const char* shown;
  } cases[] = {
      {"winter, Berlin", 1'709'798'700, berlin, "2024-03-07 09:05"},
      {"winter, New York", 1'709'798'700, newYork, "2024-03-07 03:05"},
      {"day before in New York", 1'709'766'000, newYork, "2024-03-06 18:00"},
      {"summer time, Berlin", 1'719'792'000, berlin, "2024-07-01 02:00"},
      {"year below 1000 unpadded", -30'610'310'400, QTimeZone::utc(), "999-12-31 00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatTrashedAt(c.seconds, c.zone), QString::fromUtf8(c.shown)) << c.name;
  }
}

// The mount prefix decides which part is the name: the third under /media, the fourth under
// /run/media, the second under /mnt or /Volumes, else the first. A path too short for its prefix,
// such as /media/kim, falls back to its first part.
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

// The control is 50 wider than its label: 51 + 50 = 101 passes 40 % of 250, while 350 + 50 = 400
// just fits 1000.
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
