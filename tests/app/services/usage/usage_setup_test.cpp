// The application's side of the usage statistics: the default-off rule, regions and locale
// tags, the store build's gate, a scan's values and the changed settings.
#include <gtest/gtest.h>

#include <cmath>

#include "app/services/usage/usage_fixture.h"
#include "platform/channel_names.h"
#include "services/usage/usage_changed_settings.h"
#include "services/usage/usage_recorder.h"
#include "services/usage/usage_scan_record.h"
#include "services/usage/usage_setup.h"
#include "support/await_task.h"
#include "support/fixed_environment.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::FixedEnvironment;
using usage::UsageSetting;

// Offsets are passed in seconds east of UTC.
constexpr qint64 kHour = 3600;

// Any one of three things turns the default off: no country among the regions, a region such as
// GB, or a European zone name together with an offset that fits it. An area code such as 419 does
// not count as a country.
TEST(UsageSetupTest, DefaultOffRule) {
  struct Case {
    const char* name;
    qint64 offset;
    QStringList regions;
    QString zone;
    bool off;
  };
  // The US rows let offset and zone decide: 0 h with GMT, 1 h with CET and 3 h with FLE Standard
  // Time are off, while CET at -5 h or 4 h and WAT at 1 h stay on.
  const Case cases[] = {
      {"US in CET", kHour, {"US"}, "CET", true},
      {"no regions", -5 * kHour, {}, "EST", true},
      {"US at -5 h", -5 * kHour, {"US"}, "CET", false},
      {"GB", -5 * kHour, {"GB"}, "EST", true},
      {"lower-case gb", -5 * kHour, {"gb"}, "EST", true},
      {"only es_419's area", -5 * kHour, {"419"}, "EST", true},
      {"es_419's area ignored", -5 * kHour, {"419", "MX"}, "CST", false},
      {"US at +1 h outside Europe's zones", kHour, {"US"}, "WAT", false},
      {"US at +4 h in a European zone name", 4 * kHour, {"US"}, "CET", false},
      {"US at 0 h, zone padded", 0, {"US"}, " GMT ", true},
      {"US at +3 h, a Windows zone name", 3 * kHour, {"US"}, "FLE Standard Time", true},
  };
  for (const Case& c : cases) EXPECT_EQ(usageStartsOffHere(c.offset, c.regions, c.zone), c.off) << c.name;
}

TEST(UsageSetupTest, RegionsOfLanguagesAndLocaleName) {
  // en-US gives US, es-419 gives 419, de gives nothing, and the region of the locale variable, FR,
  // comes last.
  const FixedEnvironment lang({{"LANG", "fr_FR.UTF-8"}});
  EXPECT_EQ(usageRegions({"en-US", "es-419", "de"}, lang), (QStringList{"US", "419", "FR"}));
  // LC_ALL wins over LC_MESSAGES and LANG, so SE is the one region listed.
  const FixedEnvironment all({{"LC_ALL", "sv_SE"}, {"LC_MESSAGES", "de_AT"}, {"LANG", "fr_FR.UTF-8"}});
  EXPECT_EQ(usageRegions({}, all), QStringList{"SE"});
  // Nothing here names a region, which leaves the empty list that the default-off rule answers
  // with off.
  const FixedEnvironment plain({{"LC_ALL", ""}, {"LANG", "C.UTF-8"}});
  EXPECT_EQ(usageRegions({"en"}, plain), QStringList{});

  struct Case {
    QString name;
    std::optional<QString> region;
  };
  // The encoding, the @ modifier and the script are skipped: zh-Hant-TW gives TW. The numeric 419
  // is refused here, although usageRegions keeps it when it comes from a language tag.
  const Case cases[] = {{"en_US.UTF-8", "US"}, {"sr_RS@latin", "RS"}, {"zh-Hant-TW", "TW"},
                        {"de", std::nullopt},  {"C", std::nullopt},   {"es_419", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(regionOfLocaleName(c.name), c.region) << c.name.toStdString();
}

TEST(UsageSetupTest, LocaleTags) {
  struct Case {
    std::optional<l10n::Locale> chosen;
    QLocale system;
    QString tag;
  };
  // A chosen locale is reported as it stands, while the system's is first matched to a known tag:
  // de_CH becomes de, and sv_SE falls back to en even though a chosen sv stays sv.
  const Case cases[] = {
      {std::nullopt, QLocale(QStringLiteral("pt_BR")), "pt-BR"},
      {std::nullopt, QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China), "zh-Hans"},
      {std::nullopt, QLocale(QStringLiteral("sv_SE")), "en"},
      {std::nullopt, QLocale(QStringLiteral("de_CH")), "de"},
      {l10n::Locale{"pt", "", "BR"}, QLocale(QStringLiteral("de_DE")), "pt-BR"},
      {l10n::Locale{"sv", "", ""}, QLocale(QStringLiteral("de_DE")), "sv"},
  };
  for (const Case& c : cases) EXPECT_EQ(usageLocaleTag(c.chosen, c.system), c.tag) << c.system.name().toStdString();
}

TEST(UsageSetupTest, StoreBuildGateOpensOnlyForProduction) {
  struct Case {
    const char* name;
    bool storeBuild;
    std::optional<QVariant> answer;  // none: the channel has no handler
    bool open;
  };
  const Case cases[] = {
      {"direct download", false, std::nullopt, true},
      {"store, production", true, QVariant(QStringLiteral("production")), true},
      {"store, sandbox", true, QVariant(QStringLiteral("sandbox")), false},
      {"store, unknown", true, QVariant(QStringLiteral("unknown")), false},
      {"store, no handler", true, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // A fresh registry for each case, so that a handler of an earlier one can't answer for the
    // case without a handler.
    platform::MethodChannelRegistry channels;
    if (c.answer) {
      channels.setHandler(
          QString::fromLatin1(platform::channels::app_store_receipt::kName),
          [answer = *c.answer](const platform::MethodCall&, platform::MethodReply reply) { reply.success(answer); });
    }
    // The presence of this variable is what marks a store build.
    const FixedEnvironment environment =
        c.storeBuild ? FixedEnvironment({{"APP_SANDBOX_CONTAINER_ID", ""}}) : FixedEnvironment();
    const bool open = awaitTask(usageGatePasses(environment, channels));
    EXPECT_EQ(open, c.open) << c.name;

    // A closed gate records nothing, whatever the user's choice.
    usage::UsageConfig config;
    config.store = std::make_shared<testing::MemoryUsageStateStore>();
    config.allowed = open;
    // Recording is on by default here and the store is new, so a missing day after count can come
    // from the gate alone.
    config.defaultOn = true;
    usage::UsageRecorder recorder(config);
    awaitTask(recorder.load());
    recorder.count(usage::UsageCounter::launch);
    EXPECT_EQ(recorder.state().days.empty(), !c.open) << c.name;
  }
}

// The extension of the path sets the file kind, and a photo marked as keeper is left out of the
// reclaimable bytes.
bridge::PhotoDto photo(const char* path, int64_t bytes, bool keeper = false) {
  bridge::PhotoDto made;
  made.path = path;
  made.fileSize = bytes;
  made.isKeeper = keeper;
  return made;
}

TEST(UsageScanRecordTest, ExactGroupOfThreeWithOneKeeper) {
  bridge::ScanSummaryDto summary;
  summary.totalPhotos = 3;
  bridge::GroupDto group;
  group.kind = "exact_duplicate";
  group.photos = {photo("/p/a.jpg", 3'000'000, true), photo("/p/b.JPG", 3'000'000), photo("/p/c.heic", 3'000'000)};
  summary.groups.push_back(group);
  const UsageScanValues values = usageScanValues(summary, false);
  EXPECT_EQ(values.foundExact, 3);
  // The keeper counts as found but not as reclaimable: 2 x 3,000,000 bytes, not 3 x.
  EXPECT_EQ(values.reclaimableBytes, 6'000'000);
  EXPECT_EQ(
      values.foundSimilar + values.foundBursts + values.foundScreenshots + values.foundQuality + values.foundOther, 0);
  EXPECT_EQ(values.tally.count(usage::FileKind::jpeg), 2);
  EXPECT_EQ(values.tally.count(usage::FileKind::heic), 1);
}

TEST(UsageScanRecordTest, BurstsListsAndReclaimableParts) {
  bridge::ScanSummaryDto summary;
  bridge::GroupDto burst;
  burst.kind = "similar";
  burst.isBurst = true;
  // The sizes in each group or list have their own decimal place, so the expected sum shows which
  // photos went into it.
  burst.photos = {photo("/p/1.png", 10, true), photo("/p/2.png", 20)};
  bridge::GroupDto similar;
  similar.kind = "similar";
  similar.photos = {photo("/p/3.dng", 100, true), photo("/p/4.mov", 200), photo("/p/5.txt", 400)};
  summary.groups = {burst, similar};
  summary.screenshots = {photo("/s/1.png", 1'000)};
  summary.unusable = {photo("/u/1.jpg", 10'000), photo("/u/2.jpg", 20'000)};
  summary.ungrouped = {photo("/o/1.jpg", 100'000)};

  // Without the split a burst counts as similar, 2 + 3 = 5; with it the two numbers are reported
  // apart.
  const UsageScanValues together = usageScanValues(summary, false);
  EXPECT_EQ(together.foundSimilar, 5);
  EXPECT_EQ(together.foundBursts, 0);
  const UsageScanValues split = usageScanValues(summary, true);
  EXPECT_EQ(split.foundSimilar, 3);
  EXPECT_EQ(split.foundBursts, 2);
  EXPECT_EQ(split.foundScreenshots, 1);
  EXPECT_EQ(split.foundQuality, 2);
  EXPECT_EQ(split.foundOther, 1);
  // Non-keepers 20 + 200 + 400, the screenshot and the low-quality photos; not the others.
  EXPECT_EQ(split.reclaimableBytes, 620 + 1'000 + 30'000);
  // Unlike the reclaimable bytes, the tally takes in keepers and ungrouped photos: 2 + 3 + 1 + 2 +
  // 1 = 9.
  EXPECT_EQ(split.tally.total(), 9);
  EXPECT_EQ(split.tally.count(usage::FileKind::raw), 1);
  EXPECT_EQ(split.tally.count(usage::FileKind::video), 1);
  EXPECT_EQ(split.tally.count(usage::FileKind::other), 1);
}

TEST(UsageScanRecordTest, FileKindsByExtension) {
  struct Case {
    const char* path;
    usage::FileKind kind;
  };
  // Letter case doesn't matter, an extension without a kind of its own such as tiff is other, and
  // the dot in the folder name a.jpg is not taken for an extension.
  const Case cases[] = {{"/a/x.HEIF", usage::FileKind::heic}, {"/a/x.jpeg", usage::FileKind::jpeg},
                        {"/a/x.Png", usage::FileKind::png},   {"/a/x.CR3", usage::FileKind::raw},
                        {"/a/x.3gp", usage::FileKind::video}, {"/a/x.tiff", usage::FileKind::other},
                        {"/a/noext", usage::FileKind::other}, {"/a.jpg/x", usage::FileKind::other}};
  for (const Case& c : cases) EXPECT_EQ(usageFileKind(QString::fromLatin1(c.path)), c.kind) << c.path;
}

TEST(UsageChangedSettingsTest, ListsDifferingSettingsInOrder) {
  const AppSettings before;
  EXPECT_TRUE(changedSettings(before, before).empty());

  AppSettings after = before;
  after.language = QStringLiteral("de");
  after.enableRaw = false;
  after.blurSensitivity = 0.8;
  after.autoEmptyTrashDays = 0;
  after.scanDates = QStringLiteral("thisYear");  // not a counted setting
  // The order is that of the function's own list, not of the assignments above: language was
  // changed first and comes last.
  EXPECT_EQ(changedSettings(before, after),
            (std::vector<UsageSetting>{UsageSetting::blurSensitivity, UsageSetting::enableRaw,
                                       UsageSetting::autoEmptyTrashDays, UsageSetting::language}));

  AppSettings notANumber = before;
  notANumber.duplicateSensitivity = std::nan("");
  // NaN is unequal to itself, so the setting is reported as changed even when the same object is
  // compared with itself.
  EXPECT_EQ(changedSettings(notANumber, notANumber), std::vector<UsageSetting>{UsageSetting::duplicateSensitivity});
}

}  // namespace
}  // namespace tovrin::app
