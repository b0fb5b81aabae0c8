// The fields a scan run logs and the settings a completed folder scan stores.
#include "screens/scan_screen/scan_run_records.h"

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

QStringList keysOf(const LogFields& fields) {
  QStringList keys;
  for (const auto& field : fields) keys << field.first;
  return keys;
}

// Each count has a different value, so two fields swapped in the log line show up as a wrong
// number instead of passing by chance.
bridge::ScanSummaryDto summaryWithDistinctCounts(int64_t totalPhotos) {
  bridge::ScanSummaryDto summary;
  summary.totalPhotos = totalPhotos;
  summary.groups.resize(2);
  summary.screenshots.resize(3);
  summary.unusable.resize(4);
  summary.ungrouped.resize(5);
  summary.decodeErrors = 6;
  summary.heicCodecMissing = 7;
  summary.rawSkipped = 8;
  summary.previouslyKeptExcluded = 9;
  summary.dehydratedSkipped = 10;
  summary.dehydratedSkippedBytes = 11;
  return summary;
}

TEST(ScanRunRecordsTest, CompleteLineHasItsFifteenFieldsInOrder) {
  // The current size is 3,745,728 bytes, about 3.57 units of 1,048,576, and is expected as 4: the
  // logged value is rounded, not cut off. The peak is exactly 10.
  const ResidentMemory memory{.currentBytes = 3 * 1'048'576 + 600'000, .peakBytes = 10 * 1'048'576};
  const LogFields fields = scanCompleteFields(summaryWithDistinctCounts(1234), std::chrono::milliseconds(2000), memory);
  EXPECT_EQ(keysOf(fields),
            (QStringList{"elapsedMs", "peakRssMb", "rssMb", "photosPerSecond", "totalPhotos", "groups", "screenshots",
                         "unusable", "ungrouped", "decodeErrors", "heicCodecMissing", "rawSkipped",
                         "previouslyKeptExcluded", "dehydratedSkipped", "dehydratedSkippedBytes"}));
  // The rate is 1234 photos over 2 seconds, logged as text with one decimal, hence the string
  // "617.0" among the numbers.
  const QVariantList values{2000, 10, 4, QStringLiteral("617.0"), 1234, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  // Comparing as text leaves the integer type inside each QVariant open, so 10 matches whether it
  // is stored as int or as a 64-bit value.
  for (qsizetype i = 0; i < values.size(); ++i) {
    EXPECT_EQ(fields[i].second.toString(), values[i].toString()) << fields[i].first.toStdString();
  }
}

// A value that cannot be worked out keeps its key but holds an invalid QVariant. Zero elapsed
// milliseconds would otherwise mean dividing by zero for the rate, and a missing memory reading
// empties both memory fields.
TEST(ScanRunRecordsTest, UnknownValuesAreNull) {
  const struct {
    const char* name;
    std::chrono::milliseconds elapsed;
    std::optional<ResidentMemory> memory;
    const char* nullField;
  } cases[] = {
      {"under a millisecond", std::chrono::milliseconds(0), ResidentMemory{1, 1}, "photosPerSecond"},
      {"memory unreadable", std::chrono::milliseconds(5), std::nullopt, "rssMb"},
      {"peak unreadable", std::chrono::milliseconds(5), std::nullopt, "peakRssMb"},
  };
  for (const auto& c : cases) {
    const LogFields fields = scanCompleteFields(summaryWithDistinctCounts(10), c.elapsed, c.memory);
    EXPECT_FALSE(fieldValue(fields, QString::fromUtf8(c.nullField)).isValid()) << c.name;
  }
  // 3 photos in 7 ms is 3 / 0.007 = 428.57, rounded to one decimal. The missing memory reading
  // does not affect the rate.
  EXPECT_EQ(fieldValue(scanCompleteFields(summaryWithDistinctCounts(3), std::chrono::milliseconds(7), std::nullopt),
                       QStringLiteral("photosPerSecond")),
            QStringLiteral("428.6"));
}

TEST(ScanRunRecordsTest, StartLineNamesTheScanSettings) {
  AppSettings settings;
  settings.includeSubfolders = false;
  settings.blurSensitivity = 0.2;
  settings.rawJpgPreference = RawJpgPreference::keepBoth;
  const LogFields fields = scanStartFields(3, settings);
  // The key order is fixed, and the checks below read the fields by index, so a field inserted in
  // the middle would shift them.
  EXPECT_EQ(keysOf(fields), (QStringList{"roots", "includeSubfolders", "compareAcrossFolders", "blurSensitivity",
                                         "duplicateSensitivity", "rawJpgPreference"}));
  EXPECT_EQ(fields[0].second.toLongLong(), 3);
  EXPECT_FALSE(fields[1].second.toBool());
  EXPECT_DOUBLE_EQ(fields[3].second.toDouble(), 0.2);
  EXPECT_EQ(fields[5].second.toString(), QStringLiteral("keepBoth"));
}

// Roots go to the front one after another, so the last one scanned ends up first. A root already
// listed moves instead of appearing twice, and the list is cut to eight, which drops "/8" when
// "/9" arrives.
TEST(ScanRunRecordsTest, CompletedFolderScanRecordsRecentsAndLastRoots) {
  const QStringList eight{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"};
  const struct {
    const char* name;
    QStringList recent;
    QStringList roots;
    QStringList expectedRecent;
  } cases[] = {
      {"A then B: B first", {}, {"/A", "/B"}, {"/B", "/A"}},
      {"a listed root moves to the front", {"/x", "/A", "/y"}, {"/A"}, {"/A", "/x", "/y"}},
      {"a ninth pushes the oldest out", eight, {"/9"}, {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
      {"a cache path is never recent", {"/x"}, {"/d/photos_cache/library"}, {"/x"}},
  };
  for (const auto& c : cases) {
    AppSettings stored;
    stored.recentLibraries = c.recent;
    stored.blurSensitivity = 0.8;
    const AppSettings saved = withFolderScanRecorded(stored, c.roots);
    EXPECT_EQ(saved.recentLibraries, c.expectedRecent) << c.name;
    // The last roots are stored as given, in their original order, and keep even the cache path
    // that the recents leave out.
    EXPECT_EQ(saved.lastScanRoots, c.roots) << c.name;
    EXPECT_DOUBLE_EQ(saved.blurSensitivity, 0.8) << c.name << ": another setting changed";
  }
}

}  // namespace
}  // namespace tovrin::app
