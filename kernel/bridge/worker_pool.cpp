/*
 * Runs jobs on a fixed set of threads: callers append under the mutex and wake one worker, and
 * each worker loops, taking the front job, until the pool stops.
 */
#include "bridge/worker_pool.h"

#include <pthread.h>

#include <string>

namespace tovrin::bridge {

WorkerPool::WorkerPool(size_t thread_count) {
  if (thread_count == 0) thread_count = 1;
  threads_.reserve(thread_count);
  for (size_t i = 0; i < thread_count; ++i) {
    threads_.emplace_back([this] { run_worker(); });
    const std::string name = "bridge-worker-" + std::to_string(i);
    // Linux rejects thread names longer than 15 characters.
    pthread_setname_np(threads_.back().native_handle(), name.substr(0, 15).c_str());
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::execute(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::run_worker() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // An empty queue here means stopping, so jobs queued before the destructor still run.
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs outside the lock so that other workers can take jobs meanwhile.
    job();
  }
}

}  // namespace tovrin::bridge
