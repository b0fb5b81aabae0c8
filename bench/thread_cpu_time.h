// Wall time and the calling thread's CPU time (CLOCK_THREAD_CPUTIME_ID) of a measured step.
// On a loaded machine the wall time of the UI thread includes the time it waited for a core;
// its CPU time is what the step itself cost, so the benchmarks report both.
#pragma once

#include <QElapsedTimer>
#include <ctime>

namespace tovrin::bench {

// The calling thread's CPU time so far, in nanoseconds.
inline qint64 threadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The whole process's CPU time so far (every thread), in nanoseconds.
inline qint64 processCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct Spent {
  double wallMs = 0;
  double cpuMs = 0;  // of the thread that measured
};

// Measures from construction (or restart) on the calling thread.
class StepTimer {
 public:
  StepTimer() { restart(); }
  void restart() {
    cpuStart_ = threadCpuNs();
    wall_.start();
  }
  Spent spent() const { return {double(wall_.nsecsElapsed()) / 1e6, double(threadCpuNs() - cpuStart_) / 1e6}; }

 private:
  QElapsedTimer wall_;
  qint64 cpuStart_ = 0;
};

template <typename Work>
Spent measure(Work&& work) {
  const StepTimer timer;
  work();
  return timer.spent();
}

}  // namespace tovrin::bench
