#include "services/trash/trash_index_lock.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tovrin::app {

void TrashIndexLock::release() {
  if (waiting_.empty()) {
    busy_ = false;
    return;
  }
  // The lock passes straight to the next caller and stays busy, so no newcomer slips in
  // between; the next caller resumes on a later turn of the event loop.
  const std::coroutine_handle<> next = waiting_.front();
  waiting_.pop_front();
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}

TrashIndexLock& trashIndexLock() {
  static TrashIndexLock* const lock = new TrashIndexLock;
  return *lock;
}

}  // namespace tovrin::app
