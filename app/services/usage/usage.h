// The usage statistics' front: static calls the screens make without knowing whether the
// statistics run. Every call does nothing, and every getter answers false, until `start`
// has installed the process's recorder. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>

#include "services/usage/usage_bucket.h"
#include "services/usage/usage_config.h"
#include "services/usage/usage_counter.h"
#include "services/usage/usage_recorder.h"

namespace tovrin::app::usage {

class Usage {
 public:
  // Makes and loads the recorder, installs it for the process (it lives to the end of the
  // process), counts "launch" and starts a send attempt without waiting for it. Called once.
  static QCoro::Task<> start(UsageConfig config);

  static void count(UsageCounter counter);
  static void range(UsageBucket bucket, int64_t value);
  static void duration(UsageBucket bucket, std::chrono::milliseconds elapsed);
  // Prepares this week's environment record and sends it when allowed; not awaited.
  static void scanCompleted(const ScanEnvironment& environment);
  // Saves, then tries to send; not awaited.
  static void appBackgrounded();

  // The opt-in switch and the first-results notice (usage_recorder.h).
  static QCoro::Task<> setEnabled(bool on);
  static QCoro::Task<> noticeSeen();
  static bool enabled();
  static bool shouldShowNotice();

  // The installed recorder; null before `start`.
  static UsageRecorder* recorder();
};

}  // namespace tovrin::app::usage
