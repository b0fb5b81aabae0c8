// The stored form of the recorder's state: key order, whole numbers, and what survives a
// state that cannot be read.
#include <gtest/gtest.h>

#include "services/usage/usage_state.h"

namespace tovrin::app::usage {
namespace {

TEST(UsageStateTest, WrittenCompactWithKeysInOrderAndReadBack) {
  UsageRecorderState state;
  state.enabled = false;
  state.defaultOn = true;
  state.installWeek = "2026-W44";
  state.sampleRoll = 7;
  state.activeDays = {"2026-11-01"};
  state.days["2026-11-01"] = UsageDayState{{{"launch", 2}}, {{"scanDuration", 4'000}}, "1.4.2", "de"};
  state.lastEnvAt = 1'800'000'000'000;
  state.pendingEnv = Json{{"week", "2026-W44"}, {"schema", 1}};

  const std::string text = encodeUsageState(state);
  // None of the stored values holds a space, so one could only come from formatting.
  EXPECT_EQ(text.find(' '), std::string::npos);
  // rfind with position 0 matches at the start or not at all. The compared text ends after
  // lastEnvAt; the fields behind it, pendingEnv among them, are covered by reading the state back.
  EXPECT_EQ(text.rfind(R"({"schema":1,"enabled":false,"defaultOn":true,"noticeShown":false,"installWeek":"2026-W44",)"
                       R"("sampleRoll":7,"activeDays":["2026-11-01"],"days":{"2026-11-01":{"c":{"launch":2},)"
                       R"("b":{"scanDuration":4000},"v":"1.4.2","l":"de"}},"dailySwitch":false,"envSwitch":false,)"
                       R"("samplePercent":100,"switchFetchedDay":null,"lastDailyAt":null,"lastEnvAt":1800000000000,)",
                       0),
            0u)
      << text;
  EXPECT_EQ(decodeUsageState(text), state);
}

// Fractions are cut towards zero, not rounded: 41.9 gives 41, 3.99 gives 3 and -3.7 gives -3. The
// range isn't checked on reading, so a negative percentage stays negative. Missing fields, schema
// included, do not make the state unreadable.
TEST(UsageStateTest, NumbersReadBackWithoutTheirFraction) {
  const UsageRecorderState state = decodeUsageState(
      R"({"sampleRoll":41.9,"samplePercent":-3.7,"lastDailyAt":12.5,"days":{"2026-11-02":{"c":{"launch":3.99}}}})");
  EXPECT_EQ(state.sampleRoll, 41);
  EXPECT_EQ(state.samplePercent, -3);
  EXPECT_EQ(state.lastDailyAt, 12);
  EXPECT_EQ(state.days.at("2026-11-02").counts.at("launch"), 3);
}

// One bad part makes the whole state fresh, except that enabled and noticeShown are each read on
// their own. An unreadable enabled therefore doesn't cost noticeShown, but text that is no JSON
// object loses both.
TEST(UsageStateTest, UnreadableStateIsFreshButKeepsTheUsersChoice) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<bool> enabled;
    bool noticeShown;
  };
  const Case cases[] = {
      {"days as a list", R"({"enabled":false,"noticeShown":true,"days":[],"dailySwitch":true})", false, true},
      {"a count as text", R"({"enabled":false,"days":{"2026-11-02":{"c":{"launch":"3"}}}})", false, false},
      {"the choice itself unreadable", R"({"enabled":"no","noticeShown":true,"days":[]})", std::nullopt, true},
      {"no JSON", "{enabled", std::nullopt, false},
      {"no object", "[true]", std::nullopt, false},
  };
  for (const Case& c : cases) {
    const UsageRecorderState state = decodeUsageState(c.text);
    EXPECT_EQ(state.enabled, c.enabled) << c.name;
    EXPECT_EQ(state.noticeShown, c.noticeShown) << c.name;
    EXPECT_TRUE(state.days.empty()) << c.name;
    // The first case stored true here, so false shows that readable fields are given up as well.
    EXPECT_FALSE(state.dailySwitch) << c.name;
    EXPECT_EQ(state.samplePercent, 100) << c.name;
    EXPECT_EQ(state.defaultOn, std::nullopt) << c.name;
  }
}

}  // namespace
}  // namespace tovrin::app::usage
