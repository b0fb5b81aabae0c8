// The reply-port registry: which posts a port takes, that every accepted frame
// is delivered by a queued call on the user-interface thread and released
// exactly once, and that this holds for many frames from many threads.
#include "bridge_client/reply_ports.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "support/await_task.h"

namespace tovrin::app {
namespace {

// Frames of these tests: [action, int32 id], allocated with malloc; the
// release callback counts per id how often a frame came back.
std::mutex releaseMutex;
// Shared by the tests of this process and never cleared, so each test needs ids of its own: 1 to
// 9, 20 and 21, 30 and 31, and 100000 upwards. Guarded by releaseMutex.
std::map<int32_t, int> releases;

// The id starts at offset 1 and is therefore unaligned, hence memcpy. A frame under 5 bytes would
// be counted under -1.
void countReleasePerId(uint8_t* frame, int32_t length) {
  int32_t id = -1;
  if (length >= 5) std::memcpy(&id, frame + 1, sizeof id);
  {
    std::lock_guard lock(releaseMutex);
    ++releases[id];
  }
  std::free(frame);
}

int releasesOf(int32_t id) {
  std::lock_guard lock(releaseMutex);
  // The count check comes first because operator[] would insert an entry for an id that was never
  // released.
  return releases.count(id) != 0 ? releases[id] : 0;
}

// Posts [action, id]; frees the frame itself when the port refuses it, as the library does.
bool postFrame(ReplyPorts& ports, int64_t port, uint8_t action, int32_t id) {
  auto* frame = static_cast<uint8_t*>(std::malloc(5));
  frame[0] = action;
  std::memcpy(frame + 1, &id, sizeof id);
  // On true the registry owns the frame and gives it back through the callback. On false it is
  // still ours and is freed directly, bypassing the callback, so a refused id keeps a release
  // count of 0.
  if (ports.post(port, frame, 5, &countReleasePerId)) return true;
  std::free(frame);
  return false;
}

int32_t idOf(const PostedFrame& frame) {
  int32_t id = -1;
  std::memcpy(&id, frame.bytes().data() + 1, sizeof id);
  return id;
}

TEST(ReplyPortsTest, WhichPostsAPortTakes) {
  ReplyPorts ports;
  std::vector<int32_t> delivered;
  auto record = [&](PostedFrame frame) { delivered.push_back(idOf(frame)); };

  EXPECT_FALSE(postFrame(ports, 999, 0, 1)) << "unknown port";

  const int64_t call = ports.open(ReplyPorts::PortKind::call, record);
  EXPECT_TRUE(postFrame(ports, call, 0, 2));
  // The refusal comes at the post itself: the first frame is still queued here, since no events
  // have been processed yet.
  EXPECT_FALSE(postFrame(ports, call, 0, 3)) << "a call's port takes one frame";

  const int64_t stream = ports.open(ReplyPorts::PortKind::stream, record);
  EXPECT_TRUE(postFrame(ports, stream, 0, 4));
  EXPECT_TRUE(postFrame(ports, stream, 0, 5));
  // The closing frame is itself accepted and delivered, as id 6 below; it is the next post that is
  // refused.
  EXPECT_TRUE(postFrame(ports, stream, 2, 6)) << "the stream-closed frame";
  EXPECT_FALSE(postFrame(ports, stream, 0, 7)) << "after the stream ended";

  const int64_t closed = ports.open(ReplyPorts::PortKind::stream, record);
  ports.close(closed);
  EXPECT_FALSE(postFrame(ports, closed, 0, 8)) << "a port the user interface closed";

  testing::processPostedEvents();
  EXPECT_EQ(delivered, (std::vector<int32_t>{2, 4, 5, 6}));
  for (int32_t id : {2, 4, 5, 6}) EXPECT_EQ(releasesOf(id), 1) << id;
  // These were refused, so postFrame freed them and the callback never saw them.
  for (int32_t id : {1, 3, 7, 8}) EXPECT_EQ(releasesOf(id), 0) << id;
  EXPECT_EQ(ports.liveCount(), 0u) << "ended ports are gone once delivered";

  const int64_t late = ports.open(ReplyPorts::PortKind::stream, record);
  ports.shutDown();
  EXPECT_FALSE(postFrame(ports, late, 0, 9)) << "after shutting down";
}

TEST(ReplyPortsTest, DeliveryIsAQueuedCallOnTheUserInterfaceThread) {
  ReplyPorts ports;
  std::vector<QThread*> threads;
  const int64_t port = ports.open(ReplyPorts::PortKind::stream, [&](PostedFrame frame) {
    threads.push_back(QThread::currentThread());
    // The handler's parameter owns the frame, so the bytes must remain valid for as long as the
    // handler runs.
    EXPECT_EQ(releasesOf(idOf(frame)), 0) << "released before the handler returned";
  });
  EXPECT_TRUE(postFrame(ports, port, 0, 20));
  std::thread worker([&] { EXPECT_TRUE(postFrame(ports, port, 0, 21)); });
  // Joining first puts the worker's post before the processing below, so both frames are queued by
  // then.
  worker.join();
  // Even the post made on this same thread must wait for the event loop.
  EXPECT_TRUE(threads.empty()) << "delivered inside post";
  testing::processPostedEvents();
  EXPECT_EQ(threads, (std::vector<QThread*>{qApp->thread(), qApp->thread()}));
  EXPECT_EQ(releasesOf(20), 1);
  EXPECT_EQ(releasesOf(21), 1);
}

TEST(ReplyPortsTest, AFrameWhosePortClosedInBetweenIsReleasedUndelivered) {
  ReplyPorts ports;
  int delivered = 0;
  const int64_t port = ports.open(ReplyPorts::PortKind::stream, [&](PostedFrame) { ++delivered; });
  EXPECT_TRUE(postFrame(ports, port, 0, 30));
  EXPECT_TRUE(postFrame(ports, port, 0, 31));
  // Both frames were accepted while the port was open, so the registry still owes their release
  // although the handler may no longer run.
  ports.close(port);
  testing::processPostedEvents();
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(releasesOf(30), 1);
  EXPECT_EQ(releasesOf(31), 1);
}

TEST(ReplyPortsTest, TenThousandFramesFromEightThreadsAreEachDeliveredAndReleasedOnce) {
  constexpr int kThreads = 8;
  constexpr int kFrames = 10000;
  constexpr int32_t kFirstId = 100000;
  ReplyPorts ports;
  // Plain ints suffice for the delivery counts because handlers run on the user-interface thread,
  // while accepted is atomic since the posting threads share it.
  std::vector<int> deliveries(kFrames, 0);
  int delivered = 0;
  std::vector<int64_t> portOf(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    portOf[i] = ports.open(ReplyPorts::PortKind::call, [&](PostedFrame frame) {
      ++deliveries[idOf(frame) - kFirstId];
      ++delivered;
    });
  }
  std::atomic<int> accepted{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread takes every eighth index from its own number: thread 3 posts 3, 11, 19 and so
      // on, 1250 frames in all. No port gets two posts, so none may be refused.
      for (int i = t; i < kFrames; i += kThreads) {
        if (postFrame(ports, portOf[i], 0, kFirstId + i)) accepted.fetch_add(1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(accepted.load(), kFrames);
  // One turn may not deliver everything; the limit of 100 turns makes a lost frame fail the test
  // instead of hanging it.
  for (int turn = 0; turn < 100 && delivered < kFrames; ++turn) testing::processPostedEvents();

  ASSERT_EQ(delivered, kFrames);
  // Counting the bad ids gives one failure message rather than up to 10000.
  int wrong = 0;
  for (int i = 0; i < kFrames; ++i) {
    if (deliveries[i] != 1 || releasesOf(kFirstId + i) != 1) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(ports.liveCount(), 0u);
}

}  // namespace
}  // namespace tovrin::app
