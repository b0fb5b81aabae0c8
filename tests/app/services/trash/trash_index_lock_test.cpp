// The trash-index lock: actions in call order while the first awaits, a failing action that
// does not block the next, nested runs with the lock's own holder, and re-entry per lock.
#include "services/trash/trash_index_lock.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "support/await_task.h"
#include "support/gate.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::Gate;
using testing::processPostedEvents;
using Holder = TrashIndexLock::Holder;

// Holds an action suspended at a Gate and reads the order of all the actions from a shared list of
// steps. Each run() returns a task for its action's result and hands that action a Holder. Passing
// the Holder to a further run() on the same lock lets that run go ahead inside the running action
// instead of queueing behind it. The gate has to be opened before a task that depends on it is
// awaited, or the wait would not end. The actions capture locals by reference, so their tasks are
// awaited before the test returns.
TEST(TrashIndexLockTest, ActionsRunInCallOrderEvenWhileTheFirstAwaits) {
  TrashIndexLock lock;
  Gate gate;
  QStringList steps;
  QCoro::Task<int> first = lock.run([&](const Holder&) -> QCoro::Task<int> {
    steps << QStringLiteral("first starts");
    co_await gate.passage();
    steps << QStringLiteral("first ends");
    co_return 1;
  });
  QCoro::Task<int> second = lock.run([&](const Holder&) -> QCoro::Task<int> {
    steps << QStringLiteral("second");
    co_return 2;
  });
  processPostedEvents();
  EXPECT_EQ(steps, QStringList{QStringLiteral("first starts")});
  EXPECT_TRUE(lock.busy());

  gate.open();
  EXPECT_EQ(awaitTask(std::move(second)), 2);
  EXPECT_EQ(awaitTask(std::move(first)), 1);
  EXPECT_EQ(steps,
            (QStringList{QStringLiteral("first starts"), QStringLiteral("first ends"), QStringLiteral("second")}));
  EXPECT_FALSE(lock.busy());
}

TEST(TrashIndexLockTest, FailingActionReachesItsCallerAndTheNextStillRuns) {
  TrashIndexLock lock;
  Gate gate;
  QCoro::Task<int> failing = lock.run([&](const Holder&) -> QCoro::Task<int> {
    // The throw comes after a suspension, when the second action has already been asked for, so
    // the queue has to survive a failure with someone waiting in it.
    co_await gate.passage();
    throw std::runtime_error("listing failed");
  });
  bool secondRan = false;
  QCoro::Task<> second = lock.run([&](const Holder&) -> QCoro::Task<> {
    secondRan = true;
    co_return;
  });
  gate.open();
  EXPECT_THROW(awaitTask(std::move(failing)), std::runtime_error);
  awaitTask(std::move(second));
  EXPECT_TRUE(secondRan);
  // The failed action must give the lock up as well, not just the one that returned normally.
  EXPECT_FALSE(lock.busy());
}

TEST(TrashIndexLockTest, NestedRunWithTheLocksHolderRunsAtOnce) {
  TrashIndexLock lock;
  QStringList steps;
  QCoro::Task<QStringList> outer = lock.run([&](const Holder& holder) -> QCoro::Task<QStringList> {
    steps << QStringLiteral("outer");
    // Directly, and from a task the action started.
    QCoro::Task<> nested = lock.run(
        [&](const Holder& inner) -> QCoro::Task<> {
          steps << QStringLiteral("nested");
          // The holder given to the nested action opens the lock for a third level, just as the
          // outer one did for the second.
          QCoro::Task<> deeper = lock.run(
              [&](const Holder&) -> QCoro::Task<> {
                steps << QStringLiteral("deeper");
                co_return;
              },
              &inner);
          co_await deeper;
        },
        &holder);
    // The outer action waits here while it has the lock. Had the nested run been queued behind it,
    // each would wait for the other.
    co_await nested;
    co_return steps;
  });
  EXPECT_EQ(awaitTask(std::move(outer)),
            (QStringList{QStringLiteral("outer"), QStringLiteral("nested"), QStringLiteral("deeper")}));
}

TEST(TrashIndexLockTest, HolderOfAnotherLockWaitsForThatLocksRunningAction) {
  TrashIndexLock trash;
  TrashIndexLock drives;
  Gate gate;
  QStringList steps;
  // A change of the drive records is running and awaits.
  QCoro::Task<> adding = drives.run([&](const Holder&) -> QCoro::Task<> {
    steps << QStringLiteral("add starts");
    co_await gate.passage();
    steps << QStringLiteral("add ends");
  });
  // A trash action asks the drive lock for a removal, handing its own (trash) holder.
  QCoro::Task<> removing = trash.run([&](const Holder& holder) -> QCoro::Task<> {
    QCoro::Task<> remove = drives.run(
        [&](const Holder&) -> QCoro::Task<> {
          steps << QStringLiteral("remove");
          co_return;
        },
        &holder);
    // The trash lock stays held during this wait, while the removal queues in the drive lock
    // behind the action at the gate.
    co_await remove;
  });
  processPostedEvents();
  // If the drive lock accepted a holder that is not its own, "remove" would already stand here, in
  // the middle of the add.
  EXPECT_EQ(steps, QStringList{QStringLiteral("add starts")});

  gate.open();
  awaitTask(std::move(removing));
  awaitTask(std::move(adding));
  EXPECT_EQ(steps, (QStringList{QStringLiteral("add starts"), QStringLiteral("add ends"), QStringLiteral("remove")}));
}

}  // namespace
}  // namespace tovrin::app
