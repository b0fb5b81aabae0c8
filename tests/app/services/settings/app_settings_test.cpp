// The settings model: threshold curves, presets, recent libraries, and the round trip
// through the preferences store, damaged files included.
#include "services/settings/app_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "services/settings/preferences_store.h"
#include "support/await_task.h"
#include "support/preferences_home.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// Absorbs the rounding of the curve arithmetic and nothing more: a wrong slope or corner point
// would miss by far more than this.
constexpr double kExact = 1e-12;

// Blocks until the task is done, so the tests can read as plain sequential code.
AppSettings load() { return awaitTask(AppSettings::load()); }
void save(const AppSettings& settings) { awaitTask(settings.save()); }

// ---- Threshold curves ----

TEST(AppSettingsThresholds, FollowTheirCurvesAndExtrapolateOutsideZeroToOne) {
  // Both sensitivities run along straight pieces with corners at 0.2 and 0.8. Blur variance rises
  // by 165 per unit below 0.2, by 90 between the corners and by 390 above 0.8, so 0.9 gives 102 +
  // 0.1 * 390 = 141. Outside 0 to 1 the end pieces simply continue: -0.5 gives 15 - 0.5 * 165 =
  // -67.5 and 1.5 gives 180 + 0.5 * 390 = 375. Nothing is clamped, so thresholds may turn negative
  // or pass 1.
  const struct {
    double blur, duplicate;
    double blurVariance, tight, loose, moderate, nearDuplicate;
  } cases[] = {
      {0.0, 0.0, 15, 0.03, 0.15, 0.95, 0.98},          {0.2, 0.2, 48, 0.108, 0.302, 0.856, 0.924},
      {0.5, 0.5, 75, 0.15, 0.38, 0.82, 0.90},          {0.8, 0.8, 102, 0.192, 0.458, 0.784, 0.876},
      {0.9, 0.9, 141, 0.271, 0.554, 0.667, 0.788},     {1.0, 1.0, 180, 0.35, 0.65, 0.55, 0.70},
      {-0.5, -0.5, -67.5, -0.165, -0.23, 1.185, 1.12}, {1.5, 1.5, 375, 0.745, 1.13, -0.035, 0.26},
  };
  for (const auto& c : cases) {
    const AppSettings settings{.blurSensitivity = c.blur, .duplicateSensitivity = c.duplicate};
    SCOPED_TRACE(::testing::Message() << "sensitivities " << c.blur << " / " << c.duplicate);
    EXPECT_NEAR(settings.blurVarianceThreshold(), c.blurVariance, kExact);
    EXPECT_NEAR(settings.tightVisualThreshold(), c.tight, kExact);
    EXPECT_NEAR(settings.looseVisualThreshold(), c.loose, kExact);
    // The moderate and near-duplicate thresholds fall as the sensitivity rises, while the tight
    // and loose ones grow. A change of sign in one pair must not be carried over to the other.
    EXPECT_NEAR(settings.moderateVisualThreshold(), c.moderate, kExact);
    EXPECT_NEAR(settings.nearDuplicateVisualThreshold(), c.nearDuplicate, kExact);
  }
}

// ---- Presets ----

TEST(AppSettingsPresets, MatchAndSnapWithinTheToleranceInDoublePrecision) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The results fit a distance of 0.03 from 0.2, 0.5 or 0.8, compared without rounding. On paper
  // 0.47 and 0.83 are both 0.03 away, but in doubles 0.5 - 0.47 comes out just above 0.03 and
  // fails, while 0.83 - 0.8 comes out just below and matches. Adding an epsilon or computing in
  // float would move these edge rows.
  const struct {
    double value;
    std::optional<QString> preset;
    double snapped;
  } cases[] = {
      {0.17, "low", 0.2},     {0.23, "low", 0.2},       {0.47, std::nullopt, 0.47}, {0.471, "balanced", 0.5},
      {0.5, "balanced", 0.5}, {0.529, "balanced", 0.5}, {0.53, std::nullopt, 0.53}, {0.77, std::nullopt, 0.77},
      {0.83, "high", 0.8},    {0.0, std::nullopt, 0.0}, {1.0, std::nullopt, 1.0},   {0.35, std::nullopt, 0.35},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AppSettings::matchingPreset(c.value), c.preset) << c.value;
    // Compared exactly, since a snapped value must be the preset itself and an unmatched one must
    // come back unaltered.
    EXPECT_EQ(AppSettings::snapToPreset(c.value), c.snapped) << c.value;
  }
  EXPECT_EQ(AppSettings::matchingPreset(nan), std::nullopt);
  // NaN matches no preset and passes through. It needs isnan because NaN is unequal even to
  // itself.
  EXPECT_TRUE(std::isnan(AppSettings::snapToPreset(nan)));
}

// ---- Recent libraries and cache paths ----

TEST(AppSettingsRecentLibraries, NewestFirstWithoutDuplicatesAtMostEight) {
  AppSettings settings;
  // withRecentLibrary returns a changed copy, so the result has to be assigned back. The list then
  // runs from /photos/8 down to /photos/1 and is exactly full.
  for (int i = 1; i <= 8; ++i) settings = settings.withRecentLibrary(QStringLiteral("/photos/%1").arg(i));
  ASSERT_EQ(settings.recentLibraries.size(), 8);

  // The ninth entry goes in front and pushes the oldest, /photos/1, off the end.
  const AppSettings ninth = settings.withRecentLibrary("/photos/9");
  EXPECT_EQ(ninth.recentLibraries, (QStringList{"/photos/9", "/photos/8", "/photos/7", "/photos/6", "/photos/5",
                                                "/photos/4", "/photos/3", "/photos/2"}));

  // A path already in the list moves to the front instead of being added twice, so /photos/1
  // survives here even though the list is full.
  const AppSettings again = settings.withRecentLibrary("/photos/4");
  EXPECT_EQ(again.recentLibraries, (QStringList{"/photos/4", "/photos/8", "/photos/7", "/photos/6", "/photos/5",
                                                "/photos/3", "/photos/2", "/photos/1"}));
  // Exact texts: another spelling of a folder is another entry.
  EXPECT_EQ(settings.withRecentLibrary("/photos/4/").recentLibraries.size(), 8);
  // With the trailing slash the text differs from /photos/4, so it counts as new and enters at the
  // front. The size stays 8 because the oldest entry makes room.
  EXPECT_EQ(settings.withRecentLibrary("/photos/4/").recentLibraries.first(), "/photos/4/");
}

TEST(AppSettingsRecentLibraries, ApplicationCachePathsChangeNothing) {
  // A path counts as a cache path when one whole segment is photos_cache or mediastore_cache, with
  // slash and backslash both separating segments, even mixed in one path. A longer segment such as
  // photos_cache_old or "my photos_cache" does not count, nor does other letter case.
  const struct {
    const char* path;
    bool cache;
  } cases[] = {
      {"/home/u/.local/share/Tovrin/photos_cache/library", true},
      {"photos_cache", true},
      {"C:\\Users\\u\\AppData\\mediastore_cache\\media", true},
      {"/data/app\\mediastore_cache", true},
      {"/home/u/photos_cache_old/library", false},
      {"/home/u/my photos_cache", false},
      {"/home/u/Photos_Cache", false},
      {"/home/u/Pictures", false},
  };
  AppSettings settings;
  settings.recentLibraries = {"/photos/1"};
  for (const auto& c : cases) {
    EXPECT_EQ(AppSettings::isAppCachePath(QString::fromUtf8(c.path)), c.cache) << c.path;
    const AppSettings changed = settings.withRecentLibrary(QString::fromUtf8(c.path));
    // Equality is expected exactly for the cache paths: they leave the settings untouched, while
    // the other paths are not in the list yet and so must change it.
    EXPECT_EQ(changed == settings, c.cache) << c.path;
  }
}

// ---- copyWith ----

TEST(AppSettingsCopyWith, ChangesOnlyWhatIsGivenAndTellsAbsentLanguageFromNone) {
  AppSettings settings;
  settings.language = "pt-BR";
  const AppSettings changed = settings.copyWith({.blurSensitivity = 0.8, .tidyReminder = TidyReminderCadence::weekly});
  // Comparing with a whole expected object also catches a field that copyWith changes without
  // being asked to.
  AppSettings expected = settings;
  expected.blurSensitivity = 0.8;
  expected.tidyReminder = TidyReminderCadence::weekly;
  EXPECT_EQ(changed, expected);
  EXPECT_EQ(settings.copyWith({}).language, "pt-BR");
  // A language that is given but empty clears the setting, while one left out, as in the line
  // above, keeps it. Callers need the two cases apart to be able to go back to no chosen language.
  EXPECT_EQ(settings.copyWith({.language = std::optional<QString>()}).language, std::nullopt);
  EXPECT_EQ(settings.copyWith({.language = std::optional<QString>("ja")}).language, "ja");
}

// ---- Round trips through the store ----

class AppSettingsStoreTest : public testing::PreferencesTest {};

// Every field away from its default; the sensitivity is a whole number, which must stay a real.
AppSettings everyFieldChanged() {
  // A field left at its default would pass the round trip even if it were never saved, so a field
  // added to AppSettings needs a differing value here too.
  AppSettings s;
  s.recentLibraries = {"/photos/b", "/photos/a"};
  s.lastScanRoots = {"/photos/a"};
  s.blurSensitivity = 1.0;
  s.duplicateSensitivity = 0.125;
  s.includeSubfolders = false;
  s.compareAcrossFolders = false;
  s.enableJpeg = false;
  s.enablePng = false;
  s.enableHeic = false;
  s.enableTiff = false;
  s.enableWebp = false;
  s.enableBmp = false;
  s.enableRaw = false;
  s.splitBurstsTab = true;
  s.hideEverythingElseTab = true;
  s.showPreviouslyKeptPhotos = true;
  s.scanDates = "year:2023";
  // Three different counts, so that two keys swapped between writing and reading would show.
  s.keepCountSmall = 4;
  s.keepCountMedium = 7;
  s.keepCountLarge = 10;
  s.autoEmptyTrashDays = 0;
  s.appearanceMode = AppearanceMode::dark;
  s.rawJpgPreference = RawJpgPreference::keepBoth;
  s.language = "zh-Hans";
  s.reviewSortMode = ReviewSortMode::similarity;
  s.reviewSortAscending = true;
  s.tidyReminder = TidyReminderCadence::monthly;
  return s;
}

TEST_F(AppSettingsStoreTest, EmptyStoreGivesExactlyTheDefaults) {
  const AppSettings settings = load();
  EXPECT_EQ(settings, AppSettings{});
  EXPECT_EQ(settings.scanDates, "everything");
  const bridge::ScanOptionsDto options = settings.toScanOptions();
  // These are the results of the 0.5 row in the curve test, so the default sensitivities lie in
  // the middle piece of the curves.
  EXPECT_NEAR(options.blurVarianceThreshold, 75, kExact);
  EXPECT_NEAR(options.tightVisualThreshold, 0.15, kExact);
  EXPECT_NEAR(options.looseVisualThreshold, 0.38, kExact);
  EXPECT_NEAR(options.moderateVisualThreshold, 0.82, kExact);
  EXPECT_NEAR(options.nearDuplicateVisualThreshold, 0.90, kExact);
}

TEST_F(AppSettingsStoreTest, EveryFieldIsReadBackByAFreshStore) {
  const AppSettings written = everyFieldChanged();
  save(written);
  forceReadFromDisk();
  EXPECT_EQ(load(), written);
  // Enumerations are stored as text, so renaming a stored word would make existing files fall back
  // to the default.
  EXPECT_EQ(PreferencesStore().value("appearance_mode"), QVariant("dark"));
}

TEST_F(AppSettingsStoreTest, UnknownEnumerationNamesLoadAsTheirDefaults) {
  // Starts from values that are not defaults, so a default after the load must come from the
  // fallback and not from a field nobody touched.
  save(everyFieldChanged());
  {
    PreferencesStore store;
    store.setValue("appearance_mode", "sepia");
    store.setValue("raw_jpg_preference", "PreferRaw");
    store.setValue("review_sort_mode", "");
    store.setValue("tidy_reminder", "daily");
    store.sync();
  }
  forceReadFromDisk();
  const AppSettings settings = load();
  EXPECT_EQ(settings.appearanceMode, AppearanceMode::system);
  EXPECT_EQ(settings.rawJpgPreference, RawJpgPreference::preferRaw);
  EXPECT_EQ(settings.reviewSortMode, ReviewSortMode::potentialSpaceSavings);
  EXPECT_EQ(settings.tidyReminder, TidyReminderCadence::off);
  // An unusable value costs only its own field; the rest of the file is still taken.
  EXPECT_EQ(settings.scanDates, "year:2023");
}

// Values a hand-edited or damaged file may hold: out of their ranges they read as the
// defaults and are named; at the ends of their ranges they are taken.
TEST_F(AppSettingsStoreTest, StoredValuesOutsideTheirRangesReadAsTheDefaultsAndAreNamed) {
  // The accepted ranges show at their edges: trash days from 0 to 3650, keep counts from 1 to 10,
  // sensitivities from 0 to 1 with both ends included. Keep counts must also be written as
  // integers, so 2.0 is rejected although its value would fit. A null is treated as absent: it
  // gives the default without being named.
  const struct {
    const char* name;
    const char* file;
    AppSettings expected;
    QStringList rejected;
  } cases[] = {
      {"trash days past any clock", R"({"auto_empty_trash_days": 213492408260})", {}, {"auto_empty_trash_days"}},
      {"the largest integer of days",
       R"({"auto_empty_trash_days": 9223372036854775807})",
       {},
       {"auto_empty_trash_days"}},
      {"negative trash days", R"({"auto_empty_trash_days": -1})", {}, {"auto_empty_trash_days"}},
      {"ten years of trash days", R"({"auto_empty_trash_days": 3650})", {.autoEmptyTrashDays = 3650}, {}},
      {"trash days never", R"({"auto_empty_trash_days": 0})", {.autoEmptyTrashDays = 0}, {}},
      {"keep counts 0 and 11",
       R"({"keep_count_small": 0, "keep_count_large": 11, "keep_count_medium": 10})",
       {.keepCountMedium = 10},
       {"keep_count_small", "keep_count_large"}},
      {"keep count 1", R"({"keep_count_large": 1})", {.keepCountLarge = 1}, {}},
      {"sensitivities beyond 0 to 1",
       R"({"blur_sensitivity": 1.5, "duplicate_sensitivity": -0.01})",
       {},
       {"blur_sensitivity", "duplicate_sensitivity"}},
      {"sensitivities at 0 and 1",
       R"({"blur_sensitivity": 0.0, "duplicate_sensitivity": 1.0})",
       {.blurSensitivity = 0.0, .duplicateSensitivity = 1.0},
       {}},
      {"a sensitivity far beyond 1", R"({"blur_sensitivity": 1e300})", {}, {"blur_sensitivity"}},
      {"enumeration texts that name no value",
       R"({"appearance_mode": "sepia", "tidy_reminder": 3})",
       {},
       {"appearance_mode", "tidy_reminder"}},
      {"a keep count written as a real", R"({"keep_count_small": 2.0})", {}, {"keep_count_small"}},
      {"null is a missing key", R"({"keep_count_small": null})", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writePreferencesFile(c.file);
    const AppSettingsReading read = AppSettings::readFrom(PreferencesStore());
    EXPECT_EQ(read.settings, c.expected);
    // List equality includes the order, so the order in which rejected keys are named is checked
    // as well.
    EXPECT_EQ(read.rejectedKeys, c.rejected);
    // load() hands out only the settings, and has to agree with what readFrom gives for the same
    // file.
    EXPECT_EQ(load(), c.expected);
  }
}

TEST_F(AppSettingsStoreTest, LanguageClearedThroughCopyWithRemovesTheKey) {
  const AppSettings withLanguage = everyFieldChanged();
  save(withLanguage);
  ASSERT_TRUE(PreferencesStore().contains("language"));
  // Saving an absent language has to delete its key. Merely skipping it would leave the earlier
  // zh-Hans in the file, and the next load would bring it back.
  save(withLanguage.copyWith({.language = std::optional<QString>()}));
  forceReadFromDisk();
  EXPECT_FALSE(PreferencesStore().contains("language"));
  EXPECT_EQ(load().language, std::nullopt);
  EXPECT_TRUE(PreferencesStore().contains("tidy_reminder"));
}

TEST_F(AppSettingsStoreTest, LoadDropsCachePathsAndKeepsTheFirstEntriesUpToTheBounds) {
  QStringList recent{"/x/photos_cache/library"};
  for (int i = 0; i < 10; ++i) recent << QStringLiteral("/photos/%1").arg(i);
  QStringList roots{"/x\\mediastore_cache\\media"};
  for (int i = 0; i < 1'000; ++i) roots << QStringLiteral("/r/%1").arg(i);
  {
    PreferencesStore store;
    store.setValue("recent_libraries", recent);
    store.setValue("last_scan_roots", QStringList{"/x\\mediastore_cache\\media", "/photos/1"});
    store.sync();
  }
  forceReadFromDisk();
  const AppSettings settings = load();
  // The cache path at index 0 is dropped before the bound is applied, so it uses up none of the
  // eight places: /photos/0 to /photos/7 remain.
  EXPECT_EQ(settings.recentLibraries, recent.mid(1, 8));
  EXPECT_EQ(settings.lastScanRoots, QStringList{"/photos/1"});

  // A list written longer than its bound is kept to it in the file too.
  save(settings.copyWith({.lastScanRoots = roots}));
  forceReadFromDisk();
  const AppSettingsReading read = AppSettings::readFrom(PreferencesStore());
  // Again the cache path takes no place: of the 1,000 other roots, /r/0 to /r/255 are kept.
  EXPECT_EQ(read.settings.lastScanRoots, roots.mid(1, 256));
  // Entries dropped from a list do not make its key a rejected one.
  EXPECT_EQ(read.rejectedKeys, QStringList());
}

TEST(AppSettingsScanOptions, PassKeepCountsAndChoicesOn) {
  // The range of 1 to 10 is enforced when stored values are read, not here: 0 and -1 given in code
  // reach the scan options unchanged.
  const AppSettings settings =
      AppSettings{}.copyWith({.keepCountSmall = 0, .keepCountMedium = -1, .keepCountLarge = 7});
  const bridge::ScanOptionsDto options =
      settings.toScanOptions({.forceHydrateCloudFiles = true, .scopePaths = {"/photos/\u00e9t\u00e9"}});
  EXPECT_EQ(options.keepCountSmall, 0);
  EXPECT_EQ(options.keepCountMedium, -1);
  EXPECT_EQ(options.keepCountLarge, 7);
  EXPECT_TRUE(options.forceHydrateCloudFiles);
  // Scope paths leave as UTF-8: the single character U+00E9 becomes the two bytes C3 A9.
  EXPECT_EQ(options.scopePaths, std::vector<std::string>{"/photos/\xc3\xa9t\xc3\xa9"});

  const bridge::ScanOptionsDto plain = settings.toScanOptions();
  EXPECT_FALSE(plain.forceHydrateCloudFiles);
  EXPECT_TRUE(plain.scopePaths.empty());

  const std::pair<RawJpgPreference, bridge::RawJpgPreferenceDto> preferences[] = {
      {RawJpgPreference::preferRaw, bridge::RawJpgPreferenceDto::preferRaw},
      {RawJpgPreference::preferJpg, bridge::RawJpgPreferenceDto::preferJpg},
      {RawJpgPreference::noPreference, bridge::RawJpgPreferenceDto::noPreference},
      {RawJpgPreference::keepBoth, bridge::RawJpgPreferenceDto::keepBoth},
  };
  for (const auto& [preference, dto] : preferences) {
    EXPECT_EQ(AppSettings{.rawJpgPreference = preference}.toScanOptions().rawJpgPreference, dto);
  }
  const AppSettings changed = everyFieldChanged();
  const bridge::ScanOptionsDto all = changed.toScanOptions();
  // One field still true makes the whole expression true, so this checks all nine switches at
  // once. It relies on everyFieldChanged turning each of them off.
  EXPECT_FALSE(all.includeSubfolders || all.compareAcrossFolders || all.enableJpeg || all.enablePng || all.enableHeic ||
               all.enableTiff || all.enableWebp || all.enableBmp || all.enableRaw);
  EXPECT_TRUE(all.showPreviouslyKeptPhotos);
}

TEST_F(AppSettingsStoreTest, DamagedFilesGiveDefaultsWhereDueAndStayAside) {
  // Damage to the file as a whole, including valid JSON whose root is not an object, moves it
  // aside and gives all defaults. Wrong types under single keys leave the file in place and cost
  // only those keys, so the last case keeps its duplicate sensitivity of 0.8.
  const struct {
    const char* name;
    QByteArray file;
    bool movedAside;
    AppSettings expected;
  } cases[] = {
      {"broken JSON", "{\"blur_sensitivity\": 0.8,", true, {}},
      {"a JSON array", "[{\"blur_sensitivity\": 0.8}]", true, {}},
      {"text that is not UTF-8", "{\"scan_dates\": \"\xff\xfe\"}", true, {}},
      {"one key of the wrong type",
       "{\"blur_sensitivity\": \"0.8\", \"duplicate_sensitivity\": 0.8, \"keep_count_small\": 2.0, "
       "\"include_subfolders\": 0, \"recent_libraries\": \"/photos\", \"language\": 5}",
       false,
       {.duplicateSensitivity = 0.8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A .damaged file left from the previous case would push the next one to a numbered name, and
    // the checks below would then look at the wrong bytes.
    for (const QString& leftover : QDir(QFileInfo(preferencesPath()).absolutePath()).entryList(QDir::Files)) {
      QFile::remove(QFileInfo(preferencesPath()).absolutePath() + "/" + leftover);
    }
    writePreferencesFile(c.file);
    EXPECT_EQ(load(), c.expected);
    const QString aside = preferencesPath() + ".damaged";
    EXPECT_EQ(QFileInfo::exists(aside), c.movedAside);
    if (c.movedAside) {
      EXPECT_EQ(fileBytes(aside), c.file);
    }

    // Saving has to work again right after the damage, and the bytes set aside must survive that
    // save.
    const AppSettings changed = c.expected.copyWith({.autoEmptyTrashDays = 7, .language = QString("fr")});
    save(changed);
    forceReadFromDisk();
    EXPECT_EQ(load(), changed);
    if (c.movedAside) {
      EXPECT_EQ(fileBytes(aside), c.file);
    }
  }
}

}  // namespace
}  // namespace tovrin::app
