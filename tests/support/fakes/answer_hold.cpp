#include "support/fakes/answer_hold.h"

namespace tovrin::testing {

void AnswerHold::release() {
  held_ = false;
  passWaiting();
}

void AnswerHold::passWaiting() {
  // Resuming may add or release more; take the list first.
  std::vector<std::coroutine_handle<>> waiting = std::move(waiting_);
  waiting_.clear();
  for (std::coroutine_handle<> awaiter : waiting) awaiter.resume();
}

}  // namespace tovrin::testing
