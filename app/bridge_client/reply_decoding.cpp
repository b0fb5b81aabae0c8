#include "bridge_client/reply_decoding.h"

#include <QMetaObject>

namespace tovrin::app {
namespace {

// Two workers: a large reply behind a scan's done event need not wait for its
// decoding to start, and the deliveries are in order either way.
constexpr int kWorkers = 2;

}  // namespace

ReplyDecoding& ReplyDecoding::instance() {
  static ReplyDecoding decoding;
  return decoding;
}

ReplyDecoding::ReplyDecoding() { workers_.setMaxThreadCount(kWorkers); }

void ReplyDecoding::enqueue(std::shared_ptr<Job> job, size_t frameBytes) {
  waiting_.push_back(job);
  if (frameBytes <= kInlineBytes) {
    job->decode();
    job->decoded = true;
    deliverReady();
    return;
  }
  workers_.start([this, job]() mutable {
    job->decode();
    // The worker keeps no share of the job: the last one goes on this thread.
    QMetaObject::invokeMethod(
        &deliveries_,
        [this, job = std::move(job)] {
          job->decoded = true;
          deliverReady();
        },
        Qt::QueuedConnection);
  });
}

void ReplyDecoding::deliverReady() {
  // Taken off the queue before delivery: a delivery may run the event loop,
  // which delivers the next ones from here again.
  while (!waiting_.empty() && waiting_.front()->decoded) {
    const std::shared_ptr<Job> job = std::move(waiting_.front());
    waiting_.pop_front();
    job->deliver();
  }
}

}  // namespace tovrin::app
