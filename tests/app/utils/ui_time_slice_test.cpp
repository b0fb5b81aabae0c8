// UiTimeSlice: a slice is over after its length, and the next one starts only after the
// events already waiting have run (a long loop on the UI thread lets painting and input in).
#include "utils/ui_time_slice.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "support/await_task.h"

namespace tovrin::app {
namespace {

TEST(UiTimeSliceTest, TheNextSliceStartsAfterTheWaitingEventsRan) {
  UiTimeSlice slice(std::chrono::milliseconds(0));
  EXPECT_TRUE(slice.over());
  bool waitingRan = false;
  QMetaObject::invokeMethod(
      qApp, [&] { waitingRan = true; }, Qt::QueuedConnection);
  testing::awaitTask(slice.nextSlice());
  EXPECT_TRUE(waitingRan) << "the loop gave the event loop its turn";

  const UiTimeSlice longSlice(std::chrono::hours(1));
  EXPECT_FALSE(longSlice.over()) << "a slice runs until its length has passed";
}

}  // namespace
}  // namespace tovrin::app
