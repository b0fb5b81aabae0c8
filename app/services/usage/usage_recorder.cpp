/*
 * Collects usage events into one in-memory state, saves it through the configured store and sends
 * its finished parts over HTTP. count and range change today's record and start the flush timer;
 * scanCompleted and appBackgrounded save at once and go on to trySend, whose attempt removes from
 * the state what was delivered or refused. load has to complete before events are recorded,
 * because it replaces the whole state. Every coroutine here that uses members after a wait first
 * checks a QPointer, as the recorder may be gone by then.
 */
#include "services/usage/usage_recorder.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

#include "services/usage/usage_labels.h"
#include "services/usage/usage_records.h"

namespace tovrin::app::usage {

namespace {

constexpr int kMaxActiveDays = 14;
constexpr size_t kBatchSize = 7;
constexpr int kPruneAgeDays = 30;
constexpr int64_t kSpacingMs = 21'600'000;         // 6 hours between the two kinds of posts
constexpr int64_t kClockWentBackMs = -86'400'000;  // a clock set back over a day spaces too

const QString kSwitchPath = QStringLiteral("/usage.json");
const QString kDaysPath = QStringLiteral("/v1/usage");
const QString kEnvPath = QStringLiteral("/v1/usage/env");

// With no earlier post the way is free. A post 3 hours ago blocks, and so does a stamp one hour in
// the future; a stamp two days ahead does not, or a wrongly set clock could block sending until
// that time came.
bool spaced(const std::optional<int64_t>& last, int64_t nowMs) {
  if (!last) return true;
  const int64_t since = nowMs - *last;
  return since >= kSpacingMs || since < kClockWentBackMs;
}

// "samplePercent" of the switch: absent 100, not a number 0, else rounded into 0..100.
int64_t samplePercentOf(const Json& switchObject) {
  const auto found = switchObject.find("samplePercent");
  if (found == switchObject.end()) return 100;
  if (!found->is_number()) return 0;
  // The inner clamp comes first because llround has no defined result for numbers beyond its
  // range: 1e300 becomes 101 and then 100, while 49.5 rounds to 50.
  return std::clamp<int64_t>(std::llround(std::clamp(found->get<double>(), -1.0, 101.0)), 0, 100);
}

// Only the exact string "on" counts; a missing key, a JSON true or any other text means off.
bool isOn(const Json& switchObject, const char* key) {
  const auto found = switchObject.find(key);
  return found != switchObject.end() && found->is_string() && found->get<std::string>() == "on";
}

}  // namespace

// config_ is declared before http_ and so is initialised first, which lets http_ read the endpoint
// and the limit from it after the move.
UsageRecorder::UsageRecorder(UsageConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)), http_(config_.endpoint, config_.requestLimit) {
  flushTimer_.setSingleShot(true);
  flushTimer_.setInterval(kFlushDelay);
  // The returned task is dropped: a QCoro task starts running when called and goes on without
  // being awaited.
  connect(&flushTimer_, &QTimer::timeout, this, [this] { flush(); });
}

QDateTime UsageRecorder::now() const { return config_.clock->now(); }

// Days follow the user's local calendar, while the spacing of posts works with epoch milliseconds.
std::string UsageRecorder::today() const { return dayText(now().toLocalTime().date()); }

bool UsageRecorder::recording() const { return config_.allowed && enabled(); }

bool UsageRecorder::enabled() const { return state_.enabled.value_or(config_.defaultOn); }

bool UsageRecorder::shouldShowNotice() const {
  if (!config_.allowed) return false;
  if (!enabled() || state_.defaultOn != true || state_.noticeShown) return false;
  return state_.dailySwitch;
}

QCoro::Task<> UsageRecorder::load() {
  QPointer<UsageRecorder> self(this);
  std::optional<std::string> stored;
  try {
    QCoro::Task<std::optional<std::string>> reading = config_.store->read();
    stored = co_await reading;
  } catch (const std::exception&) {
    // A failed read is treated like an empty store, so recording starts from a fresh state.
    stored.reset();
  }
  if (!self) co_return;
  state_ = stored ? decodeUsageState(*stored) : UsageRecorderState{};
  // The default is written into the state as if chosen, so a later change of the configured
  // default leaves this user as is; defaultOn remembers that it was no answer of the user's, which
  // the notice depends on.
  if (!state_.enabled) {
    state_.enabled = config_.defaultOn;
    state_.defaultOn = config_.defaultOn;
  }
  // Rolled once and then kept in the state, so that the same installation stays inside or outside
  // the sample while the percentage is unchanged.
  if (!state_.sampleRoll) state_.sampleRoll = std::clamp(config_.roll(), 0, 99);
  if (recording()) {
    const std::string day = today();
    if (!state_.installWeek) state_.installWeek = isoWeek(day);
    markActive(day);
  }
  QCoro::Task<> saving = flush();
  co_await saving;
}

void UsageRecorder::markActive(const std::string& day) {
  auto& active = state_.activeDays;
  if (std::find(active.begin(), active.end(), day) != active.end()) return;
  active.push_back(day);
  std::sort(active.begin(), active.end());
  // The list is sorted and free of duplicates, so the surplus at the front is the oldest: a 15th
  // day pushes out one.
  if (active.size() > kMaxActiveDays) active.erase(active.begin(), active.end() - kMaxActiveDays);
}

UsageDayState& UsageRecorder::todayRecord() {
  const std::string day = today();
  markActive(day);
  // The first event of a day creates its record. Version and locale are overwritten by each event,
  // so after an update during the day the record names the newer version.
  UsageDayState& record = state_.days[day];
  record.version = config_.version;
  record.locale = std::string(localeTag(config_.locale()));
  return record;
}

void UsageRecorder::count(UsageCounter counter) {
  if (!recording()) return;
  int64_t& stored = todayRecord().counts[std::string(counterWireName(counter))];
  // At the cap the count stays put: with a cap of 5, a stored 5 becomes 6 and is cut back to 5.
  stored = std::min(stored + 1, counterDailyCap(counter));
  scheduleFlush();
}

void UsageRecorder::range(UsageBucket bucket, int64_t value) {
  if (!recording() || value < 0) return;
  auto& buckets = todayRecord().buckets;
  const std::string wire(bucketWireName(bucket));
  const auto found = buckets.find(wire);
  if (found == buckets.end()) {
    // The day's first value is stored even when it is 0, so the bucket still appears in the
    // record.
    buckets.emplace(wire, value);
  } else if (bucketCombine(bucket) == RangeCombine::max) {
    found->second = std::max(found->second, value);
  } else {
    found->second += value;
  }
  scheduleFlush();
}

void UsageRecorder::scheduleFlush() {
  // A running timer is not restarted, otherwise a steady stream of events could put off the save
  // without end.
  if (!flushTimer_.isActive()) flushTimer_.start();
}

QCoro::Task<> UsageRecorder::flush() {
  flushTimer_.stop();
  try {
    // The state is encoded before the wait. A change made during the write starts the timer again
    // and reaches the store with the next flush.
    QCoro::Task<> writing = config_.store->write(encodeUsageState(state_));
    co_await writing;
  } catch (const std::exception&) {
    // A state that cannot be written now is written with the next flush.
  }
}

QCoro::Task<> UsageRecorder::scanCompleted(ScanEnvironment environment) {
  if (!recording() || environment.memoryBytes <= 0) co_return;
  const std::string week = isoWeek(today());
  if (state_.envSentWeek == week) co_return;
  // A record still pending from an earlier week does not stop here and is replaced by the new one.
  if (state_.pendingEnv && state_.pendingEnv->value("week", std::string()) == week) co_return;
  state_.pendingEnv = buildEnvRecord(environment, week, config_.version);
  QCoro::Task<> sending = saveAndSend();
  co_await sending;
}

QCoro::Task<> UsageRecorder::appBackgrounded() { return saveAndSend(); }

QCoro::Task<> UsageRecorder::saveAndSend() {
  QPointer<UsageRecorder> self(this);
  QCoro::Task<> saving = flush();
  co_await saving;
  if (!self) co_return;
  QCoro::Task<> sending = trySend();
  co_await sending;
}

QCoro::Task<> UsageRecorder::setEnabled(bool on) {
  state_.enabled = on;
  state_.noticeShown = true;
  // Clearing the days also affects a send under way: sendDays asks recording() before each further
  // post. The install week and the active days are kept.
  if (!on) {
    state_.days.clear();
    state_.pendingEnv.reset();
  } else if (config_.allowed) {
    const std::string day = today();
    if (!state_.installWeek) state_.installWeek = isoWeek(day);
    markActive(day);
  }
  QCoro::Task<> saving = flush();
  co_await saving;
}

QCoro::Task<> UsageRecorder::noticeSeen() {
  state_.noticeShown = true;
  QCoro::Task<> saving = flush();
  co_await saving;
}

std::optional<Json> UsageRecorder::buildDayRecord(const std::string& day) const {
  return usage::buildDayRecord(state_, day);
}

// Sending.

QCoro::Task<> UsageRecorder::trySend() {
  if (sending_ || !recording()) co_return;
  // Set before the first wait, so that a second call made while this one is suspended returns at
  // once.
  sending_ = true;
  QPointer<UsageRecorder> self(this);
  try {
    QCoro::Task<> attempt = runSendAttempt();
    co_await attempt;
  } catch (const std::exception&) {
    // The attempt ends here; what was not sent stays for a later one.
  }
  if (!self) co_return;
  // Reached after a caught exception too, otherwise one failed attempt would block sending for the
  // rest of the process.
  sending_ = false;
  QCoro::Task<> saving = flush();
  co_await saving;
}

QCoro::Task<> UsageRecorder::runSendAttempt() {
  QPointer<UsageRecorder> self(this);
  QCoro::Task<> refreshing = refreshSwitch();
  co_await refreshing;
  if (!self) co_return;
  // Read after the switch request, because that wait can cross midnight. The switch has to be
  // fresh before dropUnsendable acts on it, and both clean-ups come before the choice of what to
  // send.
  const std::string day = today();
  prune(day);
  dropUnsendable(day);
  const int64_t nowMs = now().toMSecsSinceEpoch();
  // The environment record goes first, and the attempt ends with it whatever the answer; once
  // posted, it also keeps day records back for the rest of this process.
  if (state_.pendingEnv && envAllowed(nowMs)) {
    QCoro::Task<> sending = sendEnv(nowMs);
    co_await sending;
    co_return;
  }
  if (!dailyAllowed(nowMs) || state_.lastDailyAttemptDay == day) co_return;
  // The names are copied because the map changes while posts are awaited: sent days are erased and
  // new events may add today. Today is left out since its counts still grow.
  std::vector<std::string> pastDays;
  for (const auto& [kept, record] : state_.days) {
    if (kept != day) pastDays.push_back(kept);
  }
  if (pastDays.empty()) co_return;
  // Noted before sending, so an attempt that fails also waits for the next day.
  state_.lastDailyAttemptDay = day;
  QCoro::Task<> sending = sendDays(std::move(pastDays), nowMs);
  co_await sending;
}

QCoro::Task<> UsageRecorder::refreshSwitch() {
  const std::string day = today();
  if (state_.switchFetchedDay == day) co_return;
  QPointer<UsageRecorder> self(this);
  QCoro::Task<HttpAnswer> asking = http_.get(kSwitchPath);
  const HttpAnswer answer = co_await asking;
  // On a failed request or an unreadable body the earlier switch values stay in force, and since
  // the fetch day is not noted, the next attempt asks again.
  if (!self || answer.status != 200) co_return;
  const Json object = Json::parse(answer.body.begin(), answer.body.end(), nullptr, /*allow_exceptions=*/false);
  if (!object.is_object()) co_return;
  state_.dailySwitch = isOn(object, "daily");
  state_.envSwitch = isOn(object, "env");
  state_.samplePercent = samplePercentOf(object);
  state_.switchFetchedDay = day;
}

void UsageRecorder::prune(const std::string& today) {
  const QDate todayDate = QDate::fromString(QString::fromStdString(today), QStringLiteral("yyyy-MM-dd"));
  const std::string cutoff = dayText(todayDate.addDays(-kPruneAgeDays));
  // The texts are zero-padded, so string order is date order. On 2026-11-15 the cutoff is
  // 2026-10-16: that day stays and 2026-10-15 goes.
  std::erase_if(state_.days, [&](const auto& entry) { return entry.first < cutoff; });
  // A pending record without a week reads as an empty string, which sorts before any week and is
  // dropped.
  if (state_.pendingEnv && state_.pendingEnv->value("week", std::string()) < isoWeek(cutoff)) {
    state_.pendingEnv.reset();
  }
}

void UsageRecorder::dropUnsendable(const std::string& today) {
  // Rolls run from 0 to 99, so 100 percent lets all through, 0 percent none, and 30 percent the
  // rolls 0 to 29.
  const bool sampled = state_.sampleRoll.value_or(0) < state_.samplePercent;
  if (!state_.dailySwitch || !sampled) {
    // Today's record survives, since the switch may be on again by the time it becomes a past day.
    std::erase_if(state_.days, [&](const auto& entry) { return entry.first != today; });
  }
  if (!state_.envSwitch || !sampled) state_.pendingEnv.reset();
}

// Each check looks at the other kind's posts: an environment post holds back day records here,
// while earlier day posts do not.
bool UsageRecorder::dailyAllowed(int64_t nowMs) const { return !postedEnv_ && spaced(state_.lastEnvAt, nowMs); }

bool UsageRecorder::envAllowed(int64_t nowMs) const { return !postedDaily_ && spaced(state_.lastDailyAt, nowMs); }

QCoro::Task<UploadOutcome> UsageRecorder::post(QString path, Json body, int64_t nowMs, bool daily) {
  // The attempt is saved before the request, so that it spaces the next ones even when the
  // request fails or the process ends meanwhile.
  if (daily) {
    postedDaily_ = true;
    state_.lastDailyAt = nowMs;
  } else {
    postedEnv_ = true;
    state_.lastEnvAt = nowMs;
  }
  QPointer<UsageRecorder> self(this);
  QCoro::Task<> saving = flush();
  co_await saving;
  if (!self) co_return UploadOutcome::retry;
  QCoro::Task<HttpAnswer> posting = http_.post(path, QByteArray::fromStdString(body.dump()));
  const HttpAnswer answer = co_await posting;
  co_return uploadOutcome(answer);
}

QCoro::Task<> UsageRecorder::sendDays(std::vector<std::string> days, int64_t nowMs) {
  // Built before the first post. A day that yields no record, for example because of its version
  // text, is erased, as it would stay unsendable.
  std::vector<std::pair<std::string, Json>> records;
  for (const std::string& day : days) {
    if (auto record = buildDayRecord(day)) {
      records.emplace_back(day, std::move(*record));
    } else {
      state_.days.erase(day);
    }
  }
  QPointer<UsageRecorder> self(this);
  // 16 records go out as 7, 7 and 2.
  for (size_t start = 0; start < records.size(); start += kBatchSize) {
    const size_t end = std::min(records.size(), start + kBatchSize);
    Json body = Json::array();
    for (size_t i = start; i < end; ++i) body.push_back(records[i].second);
    // A single record is posted as a bare object instead of an array. It is copied first because
    // front() refers into the body being overwritten.
    if (body.size() == 1) body = Json(body.front());
    // A user who switched counting off meanwhile has nothing more sent.
    if (!recording()) co_return;
    QCoro::Task<UploadOutcome> posting = post(kDaysPath, std::move(body), nowMs, /*daily=*/true);
    const UploadOutcome outcome = co_await posting;
    if (!self) co_return;
    if (outcome == UploadOutcome::retry) continue;
    // A record refused on its own is dropped like an accepted one, since sending it again would
    // only repeat the refusal. After a retry outcome the days stay, and the next batch is still
    // tried.
    if (outcome == UploadOutcome::accepted || end - start == 1) {
      for (size_t i = start; i < end; ++i) state_.days.erase(records[i].first);
      continue;
    }
    // A rejected batch may hold one bad record: each is tried alone.
    for (size_t i = start; i < end && recording(); ++i) {
      QCoro::Task<UploadOutcome> single = post(kDaysPath, records[i].second, nowMs, /*daily=*/true);
      const UploadOutcome singleOutcome = co_await single;
      if (!self) co_return;
      if (singleOutcome != UploadOutcome::retry) state_.days.erase(records[i].first);
    }
  }
}

QCoro::Task<> UsageRecorder::sendEnv(int64_t nowMs) {
  // The caller has checked that a record is pending. It is copied because setEnabled can reset the
  // pending one while the post is awaited.
  const Json record = *state_.pendingEnv;
  QPointer<UsageRecorder> self(this);
  QCoro::Task<UploadOutcome> posting = post(kEnvPath, record, nowMs, /*daily=*/false);
  const UploadOutcome outcome = co_await posting;
  if (!self || outcome == UploadOutcome::retry) co_return;
  // A rejected record also marks its week as done, so scanCompleted does not build it again that
  // week.
  state_.envSentWeek = record.value("week", std::string());
  state_.pendingEnv.reset();
}

}  // namespace tovrin::app::usage
