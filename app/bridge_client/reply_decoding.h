// ReplyDecoding: turns the reply frames of the call bridge into their values
// off the user-interface thread, and hands the values back to it in the order
// the frames arrived.
//
// The ports deliver frames on the user-interface thread in posting order, and
// the call replies and the scan's event stream hand each frame here as it
// arrives. A frame longer than kInlineBytes is decoded on a worker: a reply of
// 100,000 records takes the CPU for hundreds of milliseconds, and building its
// values there would freeze the user interface. A shorter frame is decoded at
// once on the user-interface thread, where it costs less than the hop to a
// worker and back. Either way its outcome (the value, or the exception the
// decoding threw, as it was thrown) is delivered only after the outcomes of
// every frame handed in before it: a scan's progress events, its done event
// and its end keep their order, and no reply overtakes an event that arrived
// before it. A frame is released on the thread that decoded it.
//
// The user-interface thread only (KernelLib::init makes the instance there);
// the decoding functions run on a worker and must own what they use.
#pragma once

#include <QObject>
#include <QThreadPool>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>

#include "bridge_client/posted_frame.h"

namespace tovrin::app {

// What decoding one frame gave: its value (nothing for void) or the exception it threw.
template <typename T>
class DecodedFrame {
 public:
  template <typename Decode>
  static DecodedFrame of(Decode& decode, std::span<const uint8_t> bytes) {
    DecodedFrame decoded;
    try {
      if constexpr (std::is_void_v<T>) {
        decode(bytes);
        decoded.value_.emplace();
      } else {
        decoded.value_.emplace(decode(bytes));
      }
    } catch (...) {
      decoded.error_ = std::current_exception();
    }
    return decoded;
  }

  // The value, moved out; or the decoding's exception, thrown again.
  T take() {
    if (error_) std::rethrow_exception(error_);
    if constexpr (!std::is_void_v<T>) return std::move(*value_);
  }

 private:
  std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value_;
  std::exception_ptr error_;
};

class ReplyDecoding {
 public:
  // Frames up to this many bytes are decoded on the user-interface thread.
  static constexpr size_t kInlineBytes = 16 * 1024;

  static ReplyDecoding& instance();

  ReplyDecoding(const ReplyDecoding&) = delete;
  ReplyDecoding& operator=(const ReplyDecoding&) = delete;

  // Decodes `frame` with `decode` (called with its bytes) and calls `deliver`
  // with the DecodedFrame on this thread, after every delivery of a frame
  // handed in earlier; at once, inside this call, when the frame is short and
  // nothing handed in earlier is still waiting.
  template <typename Decode, typename Deliver>
  void submit(PostedFrame frame, Decode decode, Deliver deliver);

  // Frees `value` on a worker: the records of a large reply take about as long
  // to free as to build.
  template <typename T>
  void freeOnWorker(T value) {
    workers_.start([spent = std::make_shared<T>(std::move(value))]() mutable { spent.reset(); });
  }

 private:
  class Job {
   public:
    virtual ~Job() = default;
    virtual void decode() = 0;   // on whichever thread decodes
    virtual void deliver() = 0;  // on the user-interface thread
    bool decoded = false;        // read and written on the user-interface thread only
  };
  template <typename Decode, typename Deliver>
  class TypedJob;

  ReplyDecoding();

  void enqueue(std::shared_ptr<Job> job, size_t frameBytes);
  void deliverReady();

  std::deque<std::shared_ptr<Job>> waiting_;  // in the order handed in
  QObject deliveries_;                        // lives on the user-interface thread
  QThreadPool workers_;                       // last member: its destructor waits for the jobs
};

template <typename Decode, typename Deliver>
class ReplyDecoding::TypedJob final : public Job {
 public:
  using Result = std::invoke_result_t<Decode&, std::span<const uint8_t>>;

  TypedJob(PostedFrame frame, Decode decode, Deliver deliver)
      : frame_(std::move(frame)), decode_(std::move(decode)), deliver_(std::move(deliver)) {}

  void decode() override {
    const PostedFrame frame = std::move(frame_);  // released here, once decoded
    decoded_.emplace(DecodedFrame<Result>::of(decode_, frame.bytes()));
  }
  void deliver() override { deliver_(std::move(*decoded_)); }

 private:
  PostedFrame frame_;
  Decode decode_;
  Deliver deliver_;
  std::optional<DecodedFrame<Result>> decoded_;
};

template <typename Decode, typename Deliver>
void ReplyDecoding::submit(PostedFrame frame, Decode decode, Deliver deliver) {
  const size_t bytes = frame.bytes().size();
  enqueue(std::make_shared<TypedJob<Decode, Deliver>>(std::move(frame), std::move(decode), std::move(deliver)), bytes);
}

// Awaits one frame decoded in its turn (ReplyDecoding::submit): `co_await`
// gives the value or throws what the decoding threw. Await it as a named local,
// once.
template <typename T, typename Decode>
class DecodingInTurn {
 public:
  DecodingInTurn(PostedFrame frame, Decode decode) : frame_(std::move(frame)), decode_(std::move(decode)) {}

  // Trivially destructible, like the other awaiters of the bridge client.
  class Awaiter {
   public:
    explicit Awaiter(DecodingInTurn* turn) : turn_(turn) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> waiting) { return turn_->start(waiting); }
    T await_resume() { return turn_->decoded_->take(); }

   private:
    DecodingInTurn* turn_;
  };
  Awaiter operator co_await() { return Awaiter(this); }

 private:
  // Hands the frame in; false when it was delivered at once, so the caller goes on.
  bool start(std::coroutine_handle<> waiting) {
    ReplyDecoding::instance().submit(std::move(frame_), std::move(decode_), [this, waiting](DecodedFrame<T> decoded) {
      decoded_.emplace(std::move(decoded));
      if (suspended_) waiting.resume();
    });
    suspended_ = !decoded_.has_value();
    return suspended_;
  }

  PostedFrame frame_;
  Decode decode_;
  std::optional<DecodedFrame<T>> decoded_;
  bool suspended_ = false;
};

template <typename T, typename Decode>
DecodingInTurn<T, Decode> decodedInTurn(PostedFrame frame, Decode decode) {
  return DecodingInTurn<T, Decode>(std::move(frame), std::move(decode));
}

}  // namespace tovrin::app
