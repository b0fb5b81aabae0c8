// The built libtovrin_bridge.so, found as the application finds it: through
// <folder of the executable>/../lib, which the build links to the library. It
// initialises once, and replies then come from its worker threads.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <filesystem>
#include <vector>

#include "bridge/function_numbers.h"
#include "bridge/records.h"
#include "bridge_client/kernel_errors.h"
#include "bridge_client/kernel_lib.h"
#include "bridge_client/reply_frame_reader.h"
#include "bridge_client/reply_ports.h"
#include "support/await_task.h"

namespace tovrin::app {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kCountKeptPhotos = bridge::wire_number(bridge::FunctionNumber::countKeptPhotos);
constexpr int32_t kListTrash = bridge::wire_number(bridge::FunctionNumber::listTrash);

TEST(KernelLibRealLibraryTest, InitialisesOnceThroughTheBundleRuleAndRepliesArrive) {
  const fs::path expected =
      (fs::path(QCoreApplication::applicationDirPath().toStdString()) / "../lib/tovrin/libtovrin_bridge.so")
          .lexically_normal();
  ASSERT_TRUE(fs::exists(expected)) << expected;

  KernelLib::initFromApplication();
  KernelLibWire& wire = *KernelLib::instance().state().wire;
  EXPECT_EQ(wire.library().description(), "by open(" + expected.string() + ")");
  EXPECT_THROW(KernelLib::initFromApplication(), KernelLibStateError);

  // Several calls at once, each answered on its own port by a worker thread.
  struct Call {
    int32_t function;
    std::vector<uint8_t> reply;
  };
  std::vector<Call> calls;
  for (int i = 0; i < 4; ++i) calls.insert(calls.end(), {{kListTrash, {}}, {kCountKeptPhotos, {}}});
  size_t answered = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    const int64_t port =
        ReplyPorts::instance().open(ReplyPorts::PortKind::call, [&calls, &answered, i](PostedFrame frame) {
          calls[i].reply.assign(frame.bytes().begin(), frame.bytes().end());
          ++answered;
        });
    wire.dispatchPrimary(calls[i].function, port, wire.bytesNew(0), 0, 0);
  }
  for (int turn = 0; turn < 3000 && answered < calls.size(); ++turn) {
    testing::processPostedEvents();
    if (answered < calls.size()) QThread::msleep(10);
  }
  ASSERT_EQ(answered, calls.size());
  for (const Call& call : calls) {
    const ReplyFrameParts parts = splitReplyFrame(call.reply);
    ASSERT_EQ(parts.action, static_cast<uint8_t>(ReplyAction::success)) << call.function;
    if (call.function == kListTrash) {
      EXPECT_TRUE(decodeReplyPayload<std::vector<bridge::TrashEntryDto>>(parts.payload).empty());
    } else {
      EXPECT_EQ(decodeReplyPayload<int64_t>(parts.payload), 0);
    }
  }
}

}  // namespace
}  // namespace tovrin::app
