// Recording: counts and values of the day, loading, the opt-in switch and the notice, and the
// records built from the state.
#include <gtest/gtest.h>

#include "services/usage/usage_records.h"
#include "support/byte_units.h"
#include "usage_fixture.h"

namespace tovrin::testing {
namespace {

using namespace app::usage;

// Drives a recorder over the fixture's memory store and hand-set clock, then checks the records
// built from its state. A recorder is loaded before anything is counted, and the store's text has
// to be in place before that load. Counting changes the recorder's state in memory, while the
// stored copy follows on a flush or when a choice is saved, so the tests read one or the other on
// purpose. Day keys come from the clock, which stands at 2026-11-10 unless a test moves it. The
// closing record tests use no recorder and fill the state by hand.
TEST_F(UsageRecorderTest, CountsAreCappedPerDay) {
  auto recorder = loaded();
  for (int i = 0; i < 1'001; ++i) recorder->count(UsageCounter::launch);
  for (int i = 0; i < 100'001; ++i) recorder->count(UsageCounter::decisionGridKeep);
  recorder->count(UsageCounter::uiError);
  const UsageDayState& today = recorder->state().days.at("2026-11-10");
  EXPECT_EQ(today.counts.at("launch"), 1'000);
  EXPECT_EQ(today.counts.at("decision.grid.keep"), 100'000);
  EXPECT_EQ(today.counts.at("uiError"), 1);
  EXPECT_EQ(today.version, "1.4.2");
  EXPECT_EQ(today.locale, "en");
}

// reclaimableSize keeps the larger of 100 and 50 MiB, 104'857'600 bytes, while freedSize adds them
// up to 157'286'400. Negative values are ignored: -1 leaves the sum alone, and -5 does not even
// create an entry.
TEST_F(UsageRecorderTest, ValuesCombineByLargestOrSum) {
  auto recorder = loaded();
  recorder->range(UsageBucket::reclaimableSize, 100 * kMiB);
  recorder->range(UsageBucket::reclaimableSize, 50 * kMiB);
  recorder->range(UsageBucket::freedSize, 100 * kMiB);
  recorder->range(UsageBucket::freedSize, 50 * kMiB);
  recorder->range(UsageBucket::freedSize, -1);
  recorder->range(UsageBucket::libraryPhotos, -5);
  const UsageDayState& today = recorder->state().days.at("2026-11-10");
  EXPECT_EQ(today.buckets.at("reclaimableSize"), 104'857'600);
  EXPECT_EQ(today.buckets.at("freedSize"), 157'286'400);
  EXPECT_FALSE(today.buckets.contains("libraryPhotos"));
  const Json record = *recorder->buildDayRecord("2026-11-10");
  // Both sizes fall into the same label, so the raw values above are what tells largest and sum
  // apart.
  EXPECT_EQ(record["buckets"]["reclaimableSize"], "100-500MB");
  EXPECT_EQ(record["buckets"]["freedSize"], "100-500MB");
}

TEST_F(UsageRecorderTest, ChangesAreSavedByTheTimedFlushOrAtOnce) {
  auto recorder = loaded();
  // Loading writes to the store itself, so the count of writes is taken after it.
  const int writesAfterLoad = store->writes;
  EXPECT_FALSE(recorder->flushPending());
  recorder->count(UsageCounter::scanStarted);
  recorder->count(UsageCounter::scanStarted);
  EXPECT_TRUE(recorder->flushPending());
  // Two counts have marked a flush as pending but have not touched the store yet.
  EXPECT_EQ(store->writes, writesAfterLoad);
  // An explicit flush writes at once and leaves nothing pending for the timer.
  awaitTask(recorder->flush());
  EXPECT_FALSE(recorder->flushPending());
  EXPECT_EQ(stored().days.at("2026-11-10").counts.at("scanStarted"), 2);
}

TEST_F(UsageRecorderTest, LoadSetsTheDefaultChoiceRollAndActiveDay) {
  UsageConfig configuration = config();
  // Above the highest roll kept, so it is stored as 99.
  configuration.roll = [] { return 150; };
  auto recorder = loaded(configuration);
  // Read from the store without a flush, which shows that loading saves what it fills in.
  const UsageRecorderState state = stored();
  EXPECT_EQ(state.enabled, true);
  EXPECT_EQ(state.defaultOn, true);
  EXPECT_EQ(state.sampleRoll, 99);
  EXPECT_EQ(state.installWeek, "2026-W46");
  EXPECT_EQ(state.activeDays, std::vector<std::string>{"2026-11-10"});

  // A later launch keeps the choice and roll it finds, even when the default changed.
  configuration.defaultOn = false;
  configuration.roll = [] { return 3; };
  clock.set(localTime(2026, 11, 12));
  // The configuration was passed by value, but its store pointer is shared, so this second
  // recorder finds what the first one saved.
  auto later = loaded(configuration);
  EXPECT_EQ(later->state().enabled, true);
  EXPECT_EQ(later->state().sampleRoll, 99);
  // The 11th is absent because no recorder was loaded or used that day.
  EXPECT_EQ(later->state().activeDays, (std::vector<std::string>{"2026-11-10", "2026-11-12"}));
}

// Loading marks the 10th and the loop adds the 11th to the 30th, 21 days in all. The oldest seven
// drop out, leaving the 17th to the 30th.
TEST_F(UsageRecorderTest, ActiveDaysKeepTheLatestFourteen) {
  auto recorder = loaded();
  for (int day = 11; day <= 30; ++day) {
    clock.set(localTime(2026, 11, day));
    // Counting on a new day marks it as active without another load.
    recorder->count(UsageCounter::launch);
  }
  const auto& active = recorder->state().activeDays;
  ASSERT_EQ(active.size(), 14u);
  EXPECT_EQ(active.front(), "2026-11-17");
  EXPECT_EQ(active.back(), "2026-11-30");
}

TEST_F(UsageRecorderTest, DamagedStateStartsFreshButKeepsTheChoiceOff) {
  // The days are a list here, not an object keyed by day, which makes the state damaged.
  store->text = R"({"enabled":false,"noticeShown":true,"days":[],"sampleRoll":5})";
  auto recorder = loaded();
  recorder->count(UsageCounter::launch);
  EXPECT_FALSE(recorder->enabled());
  EXPECT_TRUE(recorder->state().days.empty());
  // The roll is drawn anew from the configuration; the 5 in the damaged text is dropped.
  EXPECT_EQ(recorder->state().sampleRoll, 42);
  // The configuration's default is on, so the off can only come from the damaged text. Losing it
  // would start counting a user who had declined.
  EXPECT_EQ(stored().enabled, false);
  EXPECT_TRUE(stored().noticeShown);
}

TEST_F(UsageRecorderTest, TurningOffDeletesDaysAndTurningOnBringsNoneBack) {
  // Switches on for today, so that the environment record stays pending (no endpoint).
  UsageRecorderState switchedOn;
  switchedOn.envSwitch = true;
  switchedOn.switchFetchedDay = "2026-11-10";
  store->text = encodeUsageState(switchedOn);
  auto recorder = loaded();
  recorder->count(UsageCounter::launch);
  awaitTask(recorder->scanCompleted({UsageDeviceClass::desktop, 8 * 1024 * kMiB, 100, 10'000, {}}));
  // Makes sure a record was waiting, or the check that turning off removes it would prove nothing.
  ASSERT_TRUE(recorder->state().pendingEnv.has_value());

  awaitTask(recorder->setEnabled(false));
  // No flush comes in between: setEnabled saves the change before its task ends.
  EXPECT_TRUE(stored().days.empty());
  EXPECT_FALSE(stored().pendingEnv.has_value());
  EXPECT_EQ(stored().installWeek, "2026-W46");
  recorder->count(UsageCounter::launch);
  EXPECT_TRUE(recorder->state().days.empty());

  awaitTask(recorder->setEnabled(true));
  EXPECT_TRUE(stored().days.empty());
  EXPECT_EQ(stored().enabled, true);
  EXPECT_TRUE(stored().noticeShown);
  EXPECT_EQ(stored().activeDays, std::vector<std::string>{"2026-11-10"});
  recorder->count(UsageCounter::launch);
  // One, not two: the launch counted before turning off is gone for good.
  EXPECT_EQ(recorder->state().days.at("2026-11-10").counts.at("launch"), 1);
}

// A closed gate and a choice are separate things. The recorder reports enabled and stores the
// choice, yet it marks no active day, sets no install week and counts nothing.
TEST_F(UsageRecorderTest, ClosedGateStoresTheChoiceOnly) {
  UsageConfig configuration = config();
  configuration.allowed = false;
  auto recorder = loaded(configuration);
  EXPECT_TRUE(recorder->enabled());  // the default, whatever the gate
  EXPECT_TRUE(recorder->state().activeDays.empty());
  awaitTask(recorder->setEnabled(true));
  recorder->count(UsageCounter::launch);
  EXPECT_EQ(stored().enabled, true);
  EXPECT_TRUE(stored().noticeShown);
  EXPECT_TRUE(stored().activeDays.empty());
  EXPECT_FALSE(stored().installWeek.has_value());
  EXPECT_TRUE(recorder->state().days.empty());
}

// The notice needs an open gate, a default of on, the daily switch on, and no answer yet. An
// explicit choice counts as an answer in either direction, so turning counting on hides the notice
// as well.
TEST_F(UsageRecorderTest, NoticeOnlyForUsersCountedByDefaultUntilAnswered) {
  struct Case {
    const char* name;
    bool allowed;
    bool defaultOn;
    bool dailySwitch;
    std::optional<bool> choice;  // setEnabled before asking
    bool answered;               // noticeSeen before asking
    bool shows;
  };
  const Case cases[] = {
      {"default on, switch on", true, true, true, std::nullopt, false, true},
      {"default on, switch off", true, true, false, std::nullopt, false, false},
      {"gate closed", false, true, true, std::nullopt, false, false},
      {"default off", true, false, true, std::nullopt, false, false},
      {"turned off in the settings", true, true, true, false, false, false},
      {"turned on in the settings", true, true, true, true, false, false},
      {"notice answered", true, true, true, std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    UsageRecorderState state;
    state.dailySwitch = c.dailySwitch;
    // The rows share one store, so its text is replaced before each load; otherwise the choice or
    // answer of an earlier row would carry over.
    store->text = encodeUsageState(state);
    UsageConfig configuration = config();
    configuration.allowed = c.allowed;
    configuration.defaultOn = c.defaultOn;
    auto recorder = loaded(configuration);
    // Tests whether a choice is present, not its value, so a choice of false is applied too.
    if (c.choice) awaitTask(recorder->setEnabled(*c.choice));
    if (c.answered) awaitTask(recorder->noticeSeen());
    EXPECT_EQ(recorder->shouldShowNotice(), c.shows) << c.name;
  }
}

// Counts are cut to their caps, 1'500 launches to 1'000; zero counts and unknown names are left
// out. The install week W12 is raised to W40. 2026-11-03 is a Tuesday, so its week starts on the
// 2nd: the 1st falls before it, the 5th lies after the recorded day, and two active days remain.
TEST(UsageRecordsTest, DayRecordFields) {
  UsageRecorderState state;
  state.installWeek = "2026-W12";
  state.activeDays = {"2026-11-01", "2026-11-02", "2026-11-03", "2026-11-05"};
  state.days["2026-11-03"] =
      UsageDayState{{{"launch", 1'500}, {"undo", 0}, {"noSuchCounter", 4}, {"decision.swipe.keep", 200'000}},
                    {{"scanDuration", 61'000}, {"noSuchBucket", 1}},
                    "1.4.2",
                    "pt-BR"};
  const Json record = *buildDayRecord(state, "2026-11-03");
  // Compares the whole text, so the order of the keys and any extra key matter too.
  EXPECT_EQ(record.dump(),
            R"({"schema":1,"day":"2026-11-03","platform":"linux","version":"1.4.2","locale":"pt-BR",)"
            R"("installWeek":"2026-W40","activeDaysThisWeek":2,)"
            R"("counts":{"decision.swipe.keep":100000,"launch":1000},"buckets":{"scanDuration":"1-2m"}})");
}

// A version needs exactly three plain numbers, and a first part of 1000 is already too large;
// otherwise no record is built. The install week is held between 2026-W40 and the day's own week:
// W12 becomes W40, and 2027-W09 on 2027-01-20 becomes W03. Without one, the day's own week is
// used.
TEST(UsageRecordsTest, VersionsAndInstallWeeks) {
  struct Case {
    std::string version;
    std::optional<std::string> installWeek;
    std::string day;
    std::optional<std::string> sentWeek;  // none: no record
  };
  const Case cases[] = {
      {"1.2", "2026-W41", "2026-11-03", std::nullopt},     {"1.2.3-beta", "2026-W41", "2026-11-03", std::nullopt},
      {"1.2.3.4", "2026-W41", "2026-11-03", std::nullopt}, {"1000.0.0", "2026-W41", "2026-11-03", std::nullopt},
      {"", "2026-W41", "2026-11-03", std::nullopt},        {"999.0.10", "2026-W41", "2026-11-03", "2026-W41"},
      {"1.2.3", "2026-W12", "2026-11-03", "2026-W40"},     {"1.2.3", std::nullopt, "2027-01-20", "2027-W03"},
      {"1.2.3", "2027-W09", "2027-01-20", "2027-W03"},
  };
  for (const Case& c : cases) {
    UsageRecorderState state;
    state.installWeek = c.installWeek;
    state.days[c.day] = UsageDayState{{}, {}, c.version, ""};
    const auto record = buildDayRecord(state, c.day);
    ASSERT_EQ(record.has_value(), c.sentWeek.has_value()) << c.version;
    // Rows that expect no record end here, before either optional is dereferenced.
    if (!record) continue;
    EXPECT_EQ((*record)["installWeek"], *c.sentWeek) << c.version;
    EXPECT_EQ((*record)["locale"], "en");
    // The state lists no active days, but the recorded day itself still counts as one.
    EXPECT_EQ((*record)["activeDaysThisWeek"], 1);
  }
  EXPECT_FALSE(buildDayRecord(UsageRecorderState{}, "2026-11-03").has_value());
}

TEST(UsageRecordsTest, EnvironmentRecordOfTenHeicAndThirtyJpeg) {
  // 4'000 photos in 100'000 ms are 40 a second, hence "10-50". The LL keeps the product from
  // overflowing a 32-bit int.
  ScanEnvironment environment{UsageDeviceClass::desktop, 16LL * 1'073'741'824, 4'000, 100'000, {}};
  // Ten of 40 files are a quarter, "some", and 30 are three quarters, "most". Formats without
  // files are still listed, as "none".
  environment.tally.add(FileKind::heic, 10);
  environment.tally.add(FileKind::jpeg, 30);
  EXPECT_EQ(buildEnvRecord(environment, "2026-W46", "1.4.2").dump(),
            R"({"schema":1,"week":"2026-W46","platform":"linux","version":"1.4.2","deviceClass":"desktop",)"
            R"("memoryTier":"8-16","scanRate":"10-50","formats":{"heic":"some","jpeg":"most","png":"none",)"
            R"("raw":"none","video":"none","other":"none"}})");
}

}  // namespace
}  // namespace tovrin::testing
