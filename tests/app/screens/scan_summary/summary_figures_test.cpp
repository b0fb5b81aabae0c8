// The summary's figures over small summaries (bursts split and not, nothing scanned, the
// percent texts at their edges), its headline, and the coverage banner's rules.
#include "screens/scan_summary/summary_figures.h"

#include <gtest/gtest.h>

#include "app/screens/scan_summary/summary_fixtures.h"
#include "l10n/lookup.h"
#include "screens/scan_summary/coverage_content.h"
#include "screens/scan_summary/scan_summary_body.h"

namespace tovrin::app {
namespace {

using testing::groupOf;
using testing::mixedSummary;
using testing::photosOf;

// Checks the way from a scan summary to the words on screen: computeSummaryFigures turns photo
// groups into byte totals, and the text helpers turn shares of those totals into percents. Most
// expected numbers can be worked out by hand from the sizes in mixedSummary. Number formats follow
// a locale passed as an argument, while the headline reads the application's locale, so its test
// sets that first. The coverage banner is tested apart from the figures, as a choice made from the
// scan's source, dates and two counts.
const l10n::Locale kEnglish = l10n::parseLocale("en");

TEST(SummaryFiguresTest, BurstsCountAsSimilarUnlessSplitAndTheExactSavingsStay) {
  // Each family holds groups, photos and savings, where savings leave out the keeper. Unsplit,
  // similar takes the 200+50 group and the 300+60+30 burst: 2 groups, 5 photos, 50+90 = 140.
  // Split, the burst moves out with its 3 photos and 90 bytes, leaving 1, 2 and 50.
  const struct {
    bool split;
    GroupFamily similar;
    GroupFamily bursts;
  } cases[] = {
      {false, {2, 5, 140}, {0, 0, 0}},
      {true, {1, 2, 50}, {1, 3, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.split ? "split" : "not split");
    const SummaryFigures figures = computeSummaryFigures(mixedSummary(), c.split);
    EXPECT_EQ(figures.exact.groups, 1);
    EXPECT_EQ(figures.exact.photos, 3);
    EXPECT_EQ(figures.exact.savingsBytes, 80);
    EXPECT_EQ(figures.similar.groups, c.similar.groups);
    EXPECT_EQ(figures.similar.photos, c.similar.photos);
    EXPECT_EQ(figures.similar.savingsBytes, c.similar.savingsBytes);
    EXPECT_EQ(figures.bursts.groups, c.bursts.groups);
    EXPECT_EQ(figures.bursts.photos, c.bursts.photos);
    EXPECT_EQ(figures.bursts.savingsBytes, c.bursts.savingsBytes);
    // Scanned bytes count every photo, keepers and others included: 180 + 250 + 390 + 25 + 15 +
    // 500 = 1360.
    EXPECT_EQ(figures.scannedBytes, 1360);
    EXPECT_EQ(figures.screenshotBytes, 25);
    EXPECT_EQ(figures.lowQualityBytes, 15);
    EXPECT_EQ(figures.otherCount, 1);
    // The total is 260 in both cases, since splitting only moves 90 bytes from similar to bursts.
    EXPECT_EQ(figures.savingsTotal(), 80 + 140 + 25 + 15);
    // The slice is found by position, so the order of categories() matters; unsplit, it is still
    // there with 0 bytes.
    EXPECT_EQ(figures.categories()[2].bytes, c.bursts.savingsBytes) << "the bursts slice";
  }
}

TEST(SummaryFiguresTest, NothingScannedGivesNoShareAndNoRowPercent) {
  const SummaryFigures figures = computeSummaryFigures(bridge::ScanSummaryDto{}, false);
  EXPECT_EQ(figures.scannedBytes, 0);
  // With zero bytes scanned the share must be a plain 0.0, not the NaN that 0/0 would give.
  EXPECT_EQ(figures.savingsShare(), 0.0);
  EXPECT_EQ(savingsPercentText(figures.savingsShare(), kEnglish), QStringLiteral("0.0"));
  // No total means no percent at all, unlike zero savings out of a real total, which reads "<0.1%"
  // in the rows table below.
  EXPECT_EQ(rowShareText(0, 0, kEnglish), std::nullopt);
}

TEST(SummaryFiguresTest, PercentTextsAtTheirEdges) {
  // Small shares keep one decimal and larger ones are whole: 0.095 gives 9.5, 0.124 gives 12.
  // Shares outside 0 to 1 are clamped, and the decimal sign follows the locale.
  const struct {
    const char* locale;
    double share;
    const char* text;
  } donut[] = {{"en", 0.095, "9.5"}, {"en", 0.124, "12"},  {"en", 1.7, "100"},
               {"en", 0.0, "0.0"},   {"en", -0.2, "0.0"},  {"de", 0.095, "9,5"},
               {"de", 0.0, "0,0"},   {"fr", 0.012, "1,2"}, {"ja", 0.012, "1.2"}};
  for (const auto& c : donut) {
    EXPECT_EQ(savingsPercentText(c.share, l10n::parseLocale(c.locale)), QString::fromLatin1(c.text))
        << c.locale << " " << c.share;
  }

  // 9 of 1000 is 0.9%, which would round to 1, so the "<1%" floor must be tested before rounding.
  // 455 of 1000 is 45.5% and rounds up to 46%. A zero total also gives "<1%" instead of dividing
  // by zero.
  const struct {
    qint64 bytes;
    qint64 total;
    const char* text;
  } chips[] = {{9, 1000, "<1%"}, {10, 1000, "1%"}, {455, 1000, "46%"}, {1000, 1000, "100%"}, {5, 0, "<1%"}};
  for (const auto& c : chips) EXPECT_EQ(chipShareText(c.bytes, c.total), QString::fromLatin1(c.text)) << c.bytes;

  // The floor here is a tenth of a percent: 9 of 10000 is 0.09% and stays "<0.1%", while 10 of
  // 10000 reaches "0.1%". The floor text is localized too, as "<0,1%" in German shows.
  const struct {
    const char* locale;
    qint64 savings;
    qint64 scanned;
    const char* text;
  } rows[] = {{"en", 0, 1000, "<0.1%"}, {"en", 9, 10000, "<0.1%"}, {"en", 10, 10000, "0.1%"},
              {"en", 95, 1000, "9.5%"}, {"en", 124, 1000, "12%"},  {"de", 9, 10000, "<0,1%"},
              {"de", 95, 1000, "9,5%"}, {"de", 124, 1000, "12%"},  {"ru", 12, 1000, "1,2%"}};
  for (const auto& c : rows) {
    EXPECT_EQ(rowShareText(c.savings, c.scanned, l10n::parseLocale(c.locale)), QString::fromLatin1(c.text))
        << c.locale << " " << c.savings;
  }
}

TEST(SummaryFiguresTest, OnlyScreenshotsMakeTheWholeSavings) {
  bridge::ScanSummaryDto summary;
  summary.screenshots = photosOf(1, {300});
  summary.ungrouped = photosOf(10, {700});
  const SummaryFigures figures = computeSummaryFigures(summary, false);
  EXPECT_EQ(figures.savingsTotal(), 300);
  // The two percents have different bases: the chip is a share of the savings, 300 of 300, while
  // the donut is a share of the scanned bytes, 300 of 1000.
  EXPECT_EQ(chipShareText(figures.screenshotBytes, figures.savingsTotal()), QStringLiteral("100%"));
  EXPECT_EQ(savingsPercentText(figures.savingsShare(), kEnglish), QStringLiteral("30"));
}

TEST(SummaryFiguresTest, HeadlineSaysUnderASecondOrTheRoundedTime) {
  // Must live until the loop ends, because summaryHeadline takes no locale; its destructor clears
  // the application's locale again.
  const testing::EnglishTexts english;
  const struct {
    double seconds;
    const char* headline;
  } cases[] = {
      {0.4, "11 photos scanned (1.3 KB) in under a second"},
      {1.0, "11 photos scanned (1.3 KB) in 0:01"},
      {1.5, "11 photos scanned (1.3 KB) in 0:02"},
      {61.49, "11 photos scanned (1.3 KB) in 1:01"},
  };
  for (const auto& c : cases) {
    bridge::ScanSummaryDto summary = mixedSummary();
    summary.elapsedSeconds = c.seconds;
    // Seconds round to the nearest whole, so 1.5 shows 0:02 and 61.49 shows 1:01. The size is 1360
    // / 1024, about 1.3 KB.
    EXPECT_EQ(summaryHeadline(summary, 1360), QString::fromUtf8(c.headline)) << c.seconds;
  }
}

TEST(CoverageContentTest, LibraryScansSayWhatTheyCovered) {
  const auto texts = lookupAppLocalizations({"en", "", ""});
  bridge::ScanSummaryDto cloud;
  cloud.dehydratedSkipped = 4;
  bridge::ScanSummaryDto matches;
  matches.earlierScanMatches = 1;
  // Copied from cloud, so it keeps the 4 online-only photos and adds 3 earlier matches, giving
  // both lines in that order.
  bridge::ScanSummaryDto both = cloud;
  both.earlierScanMatches = 3;
  const bridge::ScanSummaryDto plain;
  const ScanDates everything = ScanDates::preset(ScanDatePreset::everything);
  // A banner needs a library source and dates. With everything chosen and nothing left out there
  // is none, but a narrower range gets one even without extra lines.
  const struct {
    const char* name;
    bridge::ScanSummaryDto summary;
    ScanSource source;
    std::optional<ScanDates> dates;
    std::optional<CoverageContent> content;
  } cases[] = {
      {"everything with cloud photos", cloud, ScanSource::applePhotos, everything,
       CoverageContent{"Scanned the 1,204 photos on this device",
                       {"4 more are stored online only and weren’t scanned."}}},
      {"everything, nothing left out", plain, ScanSource::applePhotos, everything, std::nullopt},
      {"the last 30 days", plain, ScanSource::androidLibrary, ScanDates::preset(ScanDatePreset::last30Days),
       CoverageContent{"Showing the last 30 days only", {}}},
      {"a year with both lines", both, ScanSource::applePhotos, ScanDates::year(2019),
       CoverageContent{"Showing 2019 only",
                       {"4 more are stored online only and weren’t scanned.",
                        "Matches also include 3 copies found in earlier scans."}}},
      {"one earlier match", matches, ScanSource::applePhotos, ScanDates::preset(ScanDatePreset::thisYear),
       CoverageContent{"Showing this year only", {"Matches also include 1 copy found in earlier scans."}}},
      {"a folder scan", cloud, ScanSource::folders, everything, std::nullopt},
      {"no dates", cloud, ScanSource::applePhotos, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // The photo count arrives already formatted and shows only in the heading for everything; the
    // headings for narrower ranges ignore it.
    EXPECT_EQ(coverageContent(*texts, c.summary, c.source, c.dates, QStringLiteral("1,204")), c.content) << c.name;
  }
}

}  // namespace
}  // namespace tovrin::app
