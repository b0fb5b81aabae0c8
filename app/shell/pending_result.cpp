#include "shell/pending_result.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tovrin::app {

void PendingResult::complete(EntryAnswer answer) {
  if (done_) return;
  done_ = true;
  answer_ = std::move(answer);
  if (!awaiter_) return;
  // Resumed by the application object, which outlives every page, so the awaiter always
  // resumes (a navigator destroyed meanwhile cannot drop it).
  const std::coroutine_handle<> awaiter = std::exchange(awaiter_, {});
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [awaiter] { awaiter.resume(); }, Qt::QueuedConnection);
}

}  // namespace tovrin::app
