// The library's shutdown callback runs when the application is about to quit,
// and no frame posted afterwards reaches the user interface or crashes it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "bridge_client/kernel_lib.h"
#include "bridge_client/reply_ports.h"
#include "support/await_task.h"
#include "support/fake_bridge.h"

namespace tovrin::app {
namespace {

using testing::FakeBridge;
using testing::FakeBridgeVariant;

void releaseNothing(uint8_t*, int32_t) {}

TEST(KernelLibShutdownTest, AboutToQuitRunsTheShutdownCallbackAndLaterPostsAreDropped) {
  KernelLib lib;
  lib.init(ExternalLibrary::open(testing::fakeBridgePath(FakeBridgeVariant::complete)));
  const FakeBridge fake(FakeBridgeVariant::complete);
  int delivered = 0;
  const int64_t port = ReplyPorts::instance().open(ReplyPorts::PortKind::stream, [&](PostedFrame) { ++delivered; });
  ASSERT_EQ(fake.post(port, 0, 1), 1);
  testing::processPostedEvents();
  ASSERT_EQ(delivered, 1);

  // The application's event loop ends: aboutToQuit.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
  EXPECT_EQ(fake.count("shutdown_callbacks_run"), 1);

  // The library now drops what its workers still post...
  EXPECT_EQ(fake.post(port, 0, 2), 1);
  EXPECT_EQ(fake.releasesOf(2), 1);
  // ...and a post that was already on its way when the callback ran is refused.
  uint8_t frame[] = {0};
  EXPECT_FALSE(ReplyPorts::postMessage(port, frame, 1, &releaseNothing));
  testing::processPostedEvents();
  EXPECT_EQ(delivered, 1);
}

}  // namespace
}  // namespace tovrin::app
