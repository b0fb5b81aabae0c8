// A gate an awaiting coroutine stops at until the test opens it, to hold work at a known
// point while the test looks at what else has happened.
//
//   Gate gate;
//   ... co_await gate.passage(); ...   // inside the work
//   gate.open();
#pragma once

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QPromise>

namespace tovrin::testing {

class Gate {
 public:
  Gate() { promise_.start(); }
  ~Gate() { open(); }

  // Completes once the gate is open (at once when it already is).
  QCoro::Task<> passage() {
    QFuture<void> opened = promise_.future();
    co_await opened;
  }

  void open() {
    if (!isOpen_) promise_.finish();
    isOpen_ = true;
  }

 private:
  QPromise<void> promise_;
  bool isOpen_ = false;
};

}  // namespace tovrin::testing
