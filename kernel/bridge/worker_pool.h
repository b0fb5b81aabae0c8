// WorkerPool: a fixed set of threads taking jobs from one first-in, first-out
// queue. The bridge runs every asynchronous API call on it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tovrin::bridge {

class WorkerPool {
 public:
  // Starts `thread_count` threads (at least 1), named "bridge-worker-N".
  explicit WorkerPool(size_t thread_count);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  // Lets queued jobs finish, then joins the threads.
  ~WorkerPool();

  // Queues `job`; jobs start in the order they were queued. A job must not let
  // an exception escape. Thread-safe.
  void execute(std::function<void()> job);

  size_t thread_count() const { return threads_.size(); }

 private:
  void run_worker();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tovrin::bridge
