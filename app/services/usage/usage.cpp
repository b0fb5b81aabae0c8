/*
 * Keeps the process's one recorder behind a static pointer and forwards the static calls to it.
 * The pointer is null until start has loaded the recorder, and each call tests it first, so
 * screens need no check of their own.
 */
#include "services/usage/usage.h"

#include <memory>

namespace tovrin::app::usage {

namespace {

// Never destroyed: detached send attempts may still run when statics are torn down.
UsageRecorder*& installed() {
  static UsageRecorder* recorder = nullptr;
  return recorder;
}

}  // namespace

UsageRecorder* Usage::recorder() { return installed(); }

QCoro::Task<> Usage::start(UsageConfig config) {
  auto* recorder = new UsageRecorder(std::move(config));
  QCoro::Task<> loading = recorder->load();
  co_await loading;
  // Installed only after loading, so calls made while the load is suspended still find null and
  // are dropped. "launch" is counted after this point and lands on the loaded state.
  installed() = recorder;
  recorder->count(UsageCounter::launch);
  recorder->trySend();
}

void Usage::count(UsageCounter counter) {
  if (auto* recorder = installed()) recorder->count(counter);
}

void Usage::range(UsageBucket bucket, int64_t value) {
  if (auto* recorder = installed()) recorder->range(bucket, value);
}

// Duration buckets hold milliseconds: 1.5 seconds are recorded as 1500.
void Usage::duration(UsageBucket bucket, std::chrono::milliseconds elapsed) { range(bucket, elapsed.count()); }

void Usage::scanCompleted(const ScanEnvironment& environment) {
  if (auto* recorder = installed()) recorder->scanCompleted(environment);
}

void Usage::appBackgrounded() {
  if (auto* recorder = installed()) recorder->appBackgrounded();
}

QCoro::Task<> Usage::setEnabled(bool on) {
  auto* recorder = installed();
  if (!recorder) co_return;
  QCoro::Task<> saving = recorder->setEnabled(on);
  co_await saving;
}

QCoro::Task<> Usage::noticeSeen() {
  auto* recorder = installed();
  // Without a recorder the task finishes at once, so awaiting it is always possible.
  if (!recorder) co_return;
  QCoro::Task<> saving = recorder->noticeSeen();
  co_await saving;
}

bool Usage::enabled() { return installed() && installed()->enabled(); }

bool Usage::shouldShowNotice() { return installed() && installed()->shouldShowNotice(); }

}  // namespace tovrin::app::usage
