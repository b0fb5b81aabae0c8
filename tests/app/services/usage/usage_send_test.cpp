// Send attempts against an HTTP server on the loopback address: outcomes, batches, the
// spacing of the two kinds of posts, and the daily remote switch.
#include <gtest/gtest.h>

#include "services/usage/usage_labels.h"
#include "support/loopback_http_server.h"
#include "usage_fixture.h"

namespace tovrin::testing {
namespace {

using namespace app::usage;

const QString kSwitch = QStringLiteral("/usage.json");
const QString kDays = QStringLiteral("/v1/usage");
const QString kEnv = QStringLiteral("/v1/usage/env");
// The fixture's clock starts on this day, so the dates the recorder writes can be compared with
// it. It sorts after the past days built below and stands last among the kept days.
constexpr char kToday[] = "2026-11-10";

class UsageSendTest : public UsageRecorderTest {
 protected:
  UsageSendTest() { server.answer(kSwitch, {200, R"({"daily":"on","env":"on"})"}); }

  // A stored state with the switch fetched today and on, today and `pastDays` days before
  // (from 2026-11-01 on) each counted once, version 1.4.2.
  static UsageRecorderState stateWithPastDays(int pastDays) {
    UsageRecorderState state;
    state.enabled = true;
    state.sampleRoll = 42;
    state.dailySwitch = true;
    state.envSwitch = true;
    // Marking the switch as fetched today keeps trySend from asking for it first. A test that
    // wants the fetch resets this field or sets an older day.
    state.switchFetchedDay = kToday;
    // Day i is 2026-11-01 plus i, so 9 past days end on 2026-11-09, the day before today. A tenth
    // would fall on today and merge with the entry written below.
    for (int i = 0; i < pastDays; ++i) {
      state.days[dayText(QDate(2026, 11, 1).addDays(i))] = UsageDayState{{{"launch", 1}}, {}, "1.4.2", "en"};
    }
    state.days[kToday] = UsageDayState{{{"launch", 1}}, {}, "1.4.2", "en"};
    return state;
  }

  // The configuration of a recorder that talks to the test's server (or to `endpoint`).
  UsageConfig serverConfig(QUrl endpoint = {}) {
    UsageConfig configuration = config();
    configuration.endpoint = endpoint.isEmpty() ? server.url() : endpoint;
    return configuration;
  }

  // A recorder of the next process, over `state`.
  std::unique_ptr<UsageRecorder> recorderOver(const UsageRecorderState& state, QUrl endpoint = {}) {
    // Replaces whatever an earlier recorder stored, so each call starts from exactly this state. A
    // test that must carry on from the stored result calls loaded instead.
    store->text = encodeUsageState(state);
    return loaded(serverConfig(std::move(endpoint)));
  }

  // The days of each post to /v1/usage, in order; a single object shows as one day.
  std::vector<std::vector<std::string>> postedDays() const {
    std::vector<std::vector<std::string>> posts;
    for (const RecordedRequest& request : server.requestsTo(kDays)) {
      const Json body = Json::parse(request.body.toStdString());
      std::vector<std::string> days;
      if (body.is_object()) days.push_back(body["day"]);
      // The empty array stands in for an object body, since looping over an object would visit its
      // field values rather than records.
      for (const Json& record : body.is_array() ? body : Json::array()) days.push_back(record["day"]);
      posts.push_back(days);
    }
    return posts;
  }

  std::vector<std::string> keptDays(const UsageRecorder& recorder) const {
    std::vector<std::string> days;
    for (const auto& [day, state] : recorder.state().days) days.push_back(day);
    return days;
  }

  LoopbackHttpServer server;
};

// Each answer decides about the one past day, 2026-11-01. Success and final rejections such as 400
// and 404 drop it; 408, 429, server errors and a missing answer keep it for another attempt.
// Today's record stays in both outcomes, because trySend posts past days and leaves the current
// one.
TEST_F(UsageSendTest, OutcomesKeepOrDropTheDays) {
  struct Case {
    const char* name;
    std::optional<ScriptedResponse> answer;  // none: the connection is refused
    bool kept;
  };
  const Case cases[] = {
      {"200", ScriptedResponse{200}, false},
      {"204", ScriptedResponse{204}, false},
      {"400", ScriptedResponse{400}, false},
      {"404", ScriptedResponse{404}, false},
      {"408", ScriptedResponse{408}, true},
      {"429", ScriptedResponse{429}, true},
      {"500", ScriptedResponse{500}, true},
      {"503", ScriptedResponse{503}, true},
      {"no answer", ScriptedResponse::never(), true},
      {"answer after the limit", ScriptedResponse{200, {}, std::chrono::milliseconds(2'000)}, true},
      {"refused", std::nullopt, true},
  };
  for (const Case& c : cases) {
    if (c.answer) server.answer(kDays, *c.answer);
    auto recorder = recorderOver(stateWithPastDays(1), c.answer ? QUrl() : LoopbackHttpServer::refusingUrl());
    awaitTask(recorder->trySend());
    const auto expected = c.kept ? std::vector<std::string>{"2026-11-01", kToday} : std::vector<std::string>{kToday};
    EXPECT_EQ(keptDays(*recorder), expected) << c.name;
    EXPECT_EQ(stored().days.size(), expected.size()) << c.name;
    EXPECT_EQ(stored().lastDailyAttemptDay, kToday) << c.name;
  }
}

TEST_F(UsageSendTest, PastDaysGoInBatchesOfSeven) {
  server.answer(kDays, {200});
  auto eight = recorderOver(stateWithPastDays(8));
  // One call sends all the batches: 8 past days make a post of 7 and a post of 1.
  awaitTask(eight->trySend());
  ASSERT_EQ(postedDays().size(), 2u);
  EXPECT_EQ(postedDays()[0].size(), 7u);
  EXPECT_EQ(postedDays()[1], std::vector<std::string>{"2026-11-08"});
  // A lone day goes as a plain object, not as an array of one. postedDays hides that difference,
  // so the raw body is checked here.
  EXPECT_TRUE(Json::parse(server.requestsTo(kDays)[1].body.toStdString()).is_object());
  EXPECT_EQ(server.requestsTo(kDays)[0].method, "POST");
  EXPECT_EQ(server.requestsTo(kDays)[0].contentType, "application/json");
  EXPECT_EQ(keptDays(*eight), std::vector<std::string>{kToday});

  server.clearRequests();
  auto nine = recorderOver(stateWithPastDays(9));
  awaitTask(nine->trySend());
  ASSERT_EQ(postedDays().size(), 2u);
  EXPECT_EQ(postedDays()[0].size(), 7u);
  EXPECT_EQ(postedDays()[1], (std::vector<std::string>{"2026-11-08", "2026-11-09"}));
}

TEST_F(UsageSendTest, RejectedBatchIsResentRecordByRecord) {
  server.answer(kDays, {200});
  // The queued answers are used up first, then the standing 200 applies: 400 for the batch of 7,
  // 200 for 2026-11-01, 503 for 2026-11-02 and 200 for the other five.
  server.answerNext(kDays, {{400}, {200}, {503}});
  auto recorder = recorderOver(stateWithPastDays(7));
  awaitTask(recorder->trySend());
  const auto posts = postedDays();
  ASSERT_EQ(posts.size(), 8u);
  EXPECT_EQ(posts[0].size(), 7u);
  // Post i carries record i - 1 of the rejected batch, so the 503 in the third post doesn't stop
  // the records after it.
  for (size_t i = 1; i < posts.size(); ++i) EXPECT_EQ(posts[i], std::vector<std::string>{posts[0][i - 1]});
  // Only the day answered 503 stays.
  EXPECT_EQ(keptDays(*recorder), (std::vector<std::string>{"2026-11-02", kToday}));
}

TEST_F(UsageSendTest, UnsendableAndOldDaysAreDeletedUnsent) {
  // The 503 keeps whatever is really posted, so a day gone from the state must have been deleted
  // without being sent.
  server.answer(kDays, {503});
  UsageRecorderState state = stateWithPastDays(2);
  // This day and the next lie within the 30-day window, so their version alone rules them out: 1.2
  // lacks a third number and 1.2.3-beta has a suffix.
  state.days["2026-11-01"].version = "1.2";
  state.days["2026-11-02"].version = "1.2.3-beta";
  state.days["2026-10-10"] = UsageDayState{{{"launch", 1}}, {}, "1.4.2", "en"};  // before the cutoff
  state.days["2026-10-11"] = UsageDayState{{{"launch", 1}}, {}, "1.4.2", "en"};  // 30 days back: kept
  auto recorder = recorderOver(state);
  awaitTask(recorder->trySend());
  EXPECT_EQ(postedDays(), std::vector<std::vector<std::string>>{{"2026-10-11"}});
  EXPECT_EQ(keptDays(*recorder), (std::vector<std::string>{"2026-10-11", kToday}));
}

TEST_F(UsageSendTest, EnvironmentAndDayPostsAreSpaced) {
  server.answer(kDays, {200});
  server.answer(kEnv, {200});
  UsageRecorderState state = stateWithPastDays(2);
  state.pendingEnv = Json{{"schema", 1}, {"week", "2026-W46"}};
  auto first = recorderOver(state);
  awaitTask(first->trySend());
  ASSERT_EQ(server.requestsTo(kEnv).size(), 1u);
  EXPECT_EQ(first->state().envSentWeek, "2026-W46");
  EXPECT_FALSE(first->state().pendingEnv.has_value());
  awaitTask(first->trySend());
  EXPECT_TRUE(server.requestsTo(kDays).isEmpty()) << "no day post after an environment post in one process";

  // The next processes: not before 6 hours after the environment post, then again.
  clock.advanceSeconds(6 * 3600 - 60);
  // Uses loaded rather than recorderOver, because this recorder must find the time of the
  // environment post in the store.
  auto early = loaded(serverConfig());
  awaitTask(early->trySend());
  EXPECT_TRUE(server.requestsTo(kDays).isEmpty());
  // 6 h less 60 s plus 60 s is exactly 6 h, so the limit itself already allows the post.
  clock.advanceSeconds(60);
  auto later = loaded(serverConfig());
  awaitTask(later->trySend());
  EXPECT_EQ(server.requestsTo(kDays).size(), 1u);
}

TEST_F(UsageSendTest, ClockSetBackOverADayMayPost) {
  server.answer(kDays, {200});
  UsageRecorderState state = stateWithPastDays(3);
  state.lastEnvAt = clock.now().toMSecsSinceEpoch();
  // The environment post now lies more than a day in the future. Were its time still respected,
  // day posts would wait until the clock caught up again.
  clock.set(localTime(2026, 11, 8));
  auto recorder = recorderOver(state);
  awaitTask(recorder->trySend());
  EXPECT_EQ(server.requestsTo(kDays).size(), 1u);

  // An environment post 20 hours "later" than now: set back by less than a day, still spaced.
  server.clearRequests();
  state.lastEnvAt = clock.now().addSecs(20 * 3600).toMSecsSinceEpoch();
  auto held = recorderOver(state);
  awaitTask(held->trySend());
  EXPECT_TRUE(server.requestsTo(kDays).isEmpty());
}

TEST_F(UsageSendTest, SwitchIsFetchedOnceADayAndOnlyA200ObjectChangesIt) {
  server.answer(kDays, {503});
  UsageRecorderState state = stateWithPastDays(1);
  // Yesterday's date makes the fetch due on the first call; the second call finds today's date and
  // does not ask.
  state.switchFetchedDay = "2026-11-09";
  auto recorder = recorderOver(state);
  awaitTask(recorder->trySend());
  awaitTask(recorder->trySend());
  EXPECT_EQ(server.requestsTo(kSwitch).size(), 1u);
  EXPECT_EQ(server.requestsTo(kSwitch)[0].method, "GET");
  EXPECT_EQ(recorder->state().switchFetchedDay, kToday);

  // Each answer says off in some form, but the first has the wrong status, the second is an array
  // and the third isn't JSON.
  for (const ScriptedResponse& answer : {ScriptedResponse{404, R"({"daily":"off"})"},
                                         ScriptedResponse{200, R"(["daily","off"])"}, ScriptedResponse{200, "off"}}) {
    server.clearRequests();
    server.answer(kSwitch, answer);
    auto unchanged = recorderOver(state);
    awaitTask(unchanged->trySend());
    awaitTask(unchanged->trySend());
    // A failed fetch leaves the stored day alone, so the second call asks again: 2 requests, not
    // 1.
    EXPECT_EQ(server.requestsTo(kSwitch).size(), 2u) << answer.status;
    EXPECT_EQ(unchanged->state().switchFetchedDay, "2026-11-09");
    EXPECT_TRUE(unchanged->state().dailySwitch);
    EXPECT_EQ(unchanged->state().samplePercent, 100);
  }
}

TEST_F(UsageSendTest, DailySwitchOffLeavesOnlyToday) {
  UsageRecorderState state = stateWithPastDays(3);
  // No fetch day makes the switch due, and its answer takes effect within the same trySend: the
  // three past days go unsent while the environment record, whose own switch is on, is posted.
  state.switchFetchedDay.reset();
  state.pendingEnv = Json{{"schema", 1}, {"week", "2026-W46"}};
  server.answer(kSwitch, {200, R"({"daily":"off","env":"on"})"});
  server.answer(kEnv, {200});
  auto recorder = recorderOver(state);
  awaitTask(recorder->trySend());
  EXPECT_EQ(keptDays(*recorder), std::vector<std::string>{kToday});
  EXPECT_TRUE(server.requestsTo(kDays).isEmpty());
  EXPECT_EQ(server.requestsTo(kEnv).size(), 1u);
  EXPECT_EQ(recorder->state().envSentWeek, "2026-W46");
}

TEST_F(UsageSendTest, SamplePercentOfTheSwitch) {
  struct Case {
    const char* body;
    int64_t percent;
  };
  // A number is rounded and held between 0 and 100: 33.6 becomes 34, 150 becomes 100, -4 becomes
  // 0. A missing field means 100, but text or null in it means 0.
  const Case cases[] = {
      {R"({"daily":"on","samplePercent":"50"})", 0},
      {R"({"daily":"on","samplePercent":33.6})", 34},
      {R"({"daily":"on","samplePercent":150})", 100},
      {R"({"daily":"on","samplePercent":-4})", 0},
      {R"({"daily":"on"})", 100},
      {R"({"daily":"on","samplePercent":null})", 0},
  };
  server.answer(kDays, {503});
  for (const Case& c : cases) {
    UsageRecorderState state = stateWithPastDays(1);
    state.switchFetchedDay.reset();
    server.answer(kSwitch, {200, c.body});
    auto recorder = recorderOver(state);
    awaitTask(recorder->trySend());
    EXPECT_EQ(recorder->state().samplePercent, c.percent) << c.body;
    // The roll is 42: below the percentage the day is sent (and kept on 503), else dropped.
    EXPECT_EQ(recorder->state().days.size(), c.percent > 42 ? 2u : 1u) << c.body;
  }
}

}  // namespace
}  // namespace tovrin::testing
