// The usage statistics of one process: today's counts and values, kept in the stored state
// (usage_state.h), and the attempts to send past days and the week's environment record.
//
// Nothing is recorded while the configuration's gate is closed or the user's choice (else
// the default) is off. Changes are saved by a flush two seconds after the first change, or at
// once by `flush`; storage errors are ignored. A send attempt first refreshes the daily
// remote switch (GET /usage.json, once a day), prunes days older than 30 days, drops what
// the switch or the sampling does not let through, then sends either the pending
// environment record or the past days (POST /v1/usage/env, /v1/usage), never both kinds in
// one process and the two kinds at least 6 hours apart. Nothing here throws to its caller.
//
// UI thread only. The recorder must outlive the tasks it returns; tasks started without
// being awaited stop at their next step once it is gone.
#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "services/usage/usage_bucket.h"
#include "services/usage/usage_config.h"
#include "services/usage/usage_counter.h"
#include "services/usage/usage_http.h"
#include "services/usage/usage_state.h"

namespace tovrin::app::usage {

class UsageRecorder final : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kFlushDelay{2'000};

  explicit UsageRecorder(UsageConfig config, QObject* parent = nullptr);

  // Reads the stored state (fresh when unreadable), applies the default choice to a state
  // without one, makes the sample roll, notes the install week and today as active when
  // recording, then saves.
  QCoro::Task<> load();

  // Counts one occurrence today, up to the counter's daily cap.
  void count(UsageCounter counter);
  // Records a value today: the larger or the sum with the stored one, by the bucket.
  // Negative values are ignored.
  void range(UsageBucket bucket, int64_t value);
  // Makes this week's environment record from a completed scan, unless one was sent or is
  // pending this week; saves it and then runs a send attempt.
  QCoro::Task<> scanCompleted(ScanEnvironment environment);
  // Saves, then runs a send attempt.
  QCoro::Task<> appBackgrounded();

  // Saves the state now, cancelling a pending timed flush.
  QCoro::Task<> flush();
  // One send attempt; does nothing while another runs or while not recording.
  QCoro::Task<> trySend();
  // The record of a kept day (usage_records.h).
  std::optional<Json> buildDayRecord(const std::string& day) const;

  // The user's choice: stores it and marks the notice answered. Off deletes the kept days
  // and the pending environment record; on (with the gate open) notes the install week and
  // today as active. Completes once saved.
  QCoro::Task<> setEnabled(bool on);
  // The first-results notice was answered; completes once saved.
  QCoro::Task<> noticeSeen();
  // The user's choice, else the default; the gate plays no part.
  bool enabled() const;
  // Only with the gate open, for a user counted by default who has not answered the
  // notice, and while the daily switch is on.
  bool shouldShowNotice() const;

  const UsageRecorderState& state() const { return state_; }
  bool flushPending() const { return flushTimer_.isActive(); }

 private:
  bool recording() const;
  QDateTime now() const;
  std::string today() const;
  UsageDayState& todayRecord();
  void markActive(const std::string& day);
  void scheduleFlush();

  // Saves the state now, then tries to send.
  QCoro::Task<> saveAndSend();
  QCoro::Task<> runSendAttempt();
  QCoro::Task<> refreshSwitch();
  void prune(const std::string& today);
  void dropUnsendable(const std::string& today);
  bool dailyAllowed(int64_t nowMs) const;
  bool envAllowed(int64_t nowMs) const;
  QCoro::Task<UploadOutcome> post(QString path, Json body, int64_t nowMs, bool daily);
  QCoro::Task<> sendDays(std::vector<std::string> days, int64_t nowMs);
  QCoro::Task<> sendEnv(int64_t nowMs);

  UsageConfig config_;
  UsageRecorderState state_;
  QTimer flushTimer_;
  UsageHttpClient http_;
  bool sending_ = false;
  bool postedDaily_ = false;  // day records were posted by this process
  bool postedEnv_ = false;    // an environment record was posted by this process
};

}  // namespace tovrin::app::usage
