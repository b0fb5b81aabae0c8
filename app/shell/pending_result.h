// The answer of one navigator entry (a page, dialog or sheet) to the task that opened it: set
// once, awaited once. The awaiting coroutine resumes from the event loop, never inside the
// call that answered, so a pop or a close finishes its own work before the opener goes on.
//
// Shared between the navigator's entry and the awaiting task (through its AnswerAwaiter);
// whichever lives longer keeps it. The first answer counts, later ones are ignored. UI thread only.
#pragma once

#include <any>
#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tovrin::app {

// What an entry answered: a value (whatever type its opener expects), or none when it was
// dismissed, replaced or destroyed without an answer.
using EntryAnswer = std::optional<std::any>;

// Thrown to the opener when its entry answered a value of another type than it awaited.
class WrongAnswerTypeError : public std::logic_error {
 public:
  WrongAnswerTypeError() : std::logic_error("a navigator entry answered a value of an unexpected type") {}
};

// The answer as the type the opener awaits: none for none or an empty value; throws
// WrongAnswerTypeError for a value of another type.
template <typename T>
std::optional<T> answerAs(EntryAnswer answer) {
  if (!answer || !answer->has_value()) return std::nullopt;
  if (auto* value = std::any_cast<T>(&*answer)) return std::optional<T>(std::move(*value));
  throw WrongAnswerTypeError();
}

class PendingResult {
 public:
  PendingResult() = default;
  PendingResult(const PendingResult&) = delete;
  PendingResult& operator=(const PendingResult&) = delete;

  // Stores `answer` and schedules the awaiting coroutine, once; later calls do nothing.
  void complete(EntryAnswer answer);
  bool isDone() const { return done_; }

 private:
  friend class AnswerAwaiter;

  EntryAnswer answer_;
  bool done_ = false;
  std::coroutine_handle<> awaiter_;
};

// The awaitable of a PendingResult, at most one per result:
//   AnswerAwaiter awaiting(result);
//   EntryAnswer answer = co_await awaiting;
class AnswerAwaiter {
 public:
  explicit AnswerAwaiter(std::shared_ptr<PendingResult> result) : result_(std::move(result)) {}

  bool await_ready() const noexcept { return result_->done_; }
  void await_suspend(std::coroutine_handle<> awaiter) noexcept { result_->awaiter_ = awaiter; }
  EntryAnswer await_resume() { return std::move(result_->answer_); }

 private:
  std::shared_ptr<PendingResult> result_;
};

}  // namespace tovrin::app
