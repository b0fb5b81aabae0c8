// Lets a test decide when a fake service answers: while held, every awaiting answer waits;
// release() lets them all go on, in the order they came; passWaiting() lets only those go on
// that wait now. Not held, answers come at once.
//
//   services.libraryFake.hold.hold();
//   ... start the screen's work, pop the screen ...
//   services.libraryFake.hold.release();
#pragma once

#include <coroutine>
#include <vector>

namespace tovrin::testing {

class AnswerHold {
 public:
  AnswerHold() = default;
  AnswerHold(const AnswerHold&) = delete;
  AnswerHold& operator=(const AnswerHold&) = delete;
  ~AnswerHold() { release(); }

  void hold() { held_ = true; }
  void release();
  // Lets the answers waiting now go on and keeps holding: an answer that awaits the hold again
  // (a fake's next batch) waits there, so a test can step through one batch at a time.
  void passWaiting();
  bool isHeld() const { return held_; }
  int waiting() const { return static_cast<int>(waiting_.size()); }

  // `co_await hold.passage();` inside a fake's answer.
  struct Passage {
    AnswerHold& hold;
    bool await_ready() const noexcept { return !hold.held_; }
    void await_suspend(std::coroutine_handle<> awaiter) { hold.waiting_.push_back(awaiter); }
    void await_resume() const noexcept {}
  };
  Passage passage() { return Passage{*this}; }

 private:
  bool held_ = false;
  std::vector<std::coroutine_handle<>> waiting_;
};

}  // namespace tovrin::testing
