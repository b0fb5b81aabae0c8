// An asynchronous lock that runs actions strictly one after another, in the order `run` was
// called. Actions are coroutines: while one awaits, the next waits for its turn instead of
// interleaving at the await points. A failing action fails only its own caller; the next
// queued action still runs.
//
// C++ has no ambient asynchronous context, so an action is handed a `Holder` for the lock it
// runs under, and passes it on to the work it starts. `run` given a holder of this same lock
// runs the action at once: work nested in a locked section never waits for the lock it
// already holds. A holder of another lock queues as usual, so re-entry is per lock.
//
// Three locks exist for the process: `trashIndexLock()` (every listing and change of the
// application trash), the drive-record store's and the Android trash records'. The trash
// lock may be held while the drive lock is taken, never the reverse. Each review keeps one
// more, of its own, to run its stores in the order they were asked for.
//
// UI thread only (the turn is handed over through the event loop).
#pragma once

#include <qcoro/qcorotask.h>
#include <coroutine>
#include <deque>
#include <type_traits>
#include <utility>

namespace tovrin::app {

class TrashIndexLock {
 public:
  // Proof that the code holding it runs inside an action of one lock. Only the lock makes
  // them; an action's holder is valid while that action runs.
  class Holder {
   public:
    bool belongsTo(const TrashIndexLock& lock) const { return lock_ == &lock; }

   private:
    friend class TrashIndexLock;
    explicit Holder(const TrashIndexLock* lock) : lock_(lock) {}
    const TrashIndexLock* lock_;
  };

  TrashIndexLock() = default;
  TrashIndexLock(const TrashIndexLock&) = delete;
  TrashIndexLock& operator=(const TrashIndexLock&) = delete;

  // Runs `action(holder)` (a callable returning a QCoro::Task<T>) after every action queued
  // before it has finished, successfully or not, and completes with its result or its error.
  // With `held` a holder of this lock the action runs at once with that holder. `action` is
  // kept alive until its task has completed.
  template <typename Action>
  auto run(Action action, const Holder* held = nullptr) -> std::invoke_result_t<Action&, const Holder&> {
    return runAction(std::move(action), held);
  }

  // True while an action runs or waits. For tests and assertions.
  bool busy() const { return busy_; }

 private:
  // Awaited for the lock: ready at once when the lock is free, else queued.
  class Turn {
   public:
    explicit Turn(TrashIndexLock& lock) : lock_(lock) {}
    bool await_ready() {
      if (lock_.busy_) return false;
      lock_.busy_ = true;
      return true;
    }
    void await_suspend(std::coroutine_handle<> waiter) { lock_.waiting_.push_back(waiter); }
    void await_resume() const {}

   private:
    TrashIndexLock& lock_;
  };

  // Releases the lock when the action ends, however it ends.
  class Release {
   public:
    explicit Release(TrashIndexLock& lock) : lock_(lock) {}
    Release(const Release&) = delete;
    Release& operator=(const Release&) = delete;
    ~Release() { lock_.release(); }

   private:
    TrashIndexLock& lock_;
  };

  template <typename Action>
  auto runAction(Action action, const Holder* held) -> std::invoke_result_t<Action&, const Holder&> {
    if (held != nullptr && held->belongsTo(*this)) {
      const Holder holder = *held;
      auto nested = action(holder);
      co_return co_await nested;
    }
    co_await turn();
    const Release release(*this);
    const Holder holder(this);
    auto running = action(holder);
    co_return co_await running;
  }

  // Completes once this caller holds the lock: at once when it is free, else when every
  // earlier caller has released it.
  Turn turn() { return Turn(*this); }
  // Hands the lock to the first waiting caller (resumed from the event loop, so a long queue
  // never grows the stack), or frees it.
  void release();

  bool busy_ = false;
  std::deque<std::coroutine_handle<>> waiting_;
};

// The process-wide lock of the application trash's index; made at first use, never destroyed.
TrashIndexLock& trashIndexLock();

}  // namespace tovrin::app
