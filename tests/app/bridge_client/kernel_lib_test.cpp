// KernelLib::init against the fake bridge library's variants: what each
// failure raises, that the state is stored only at the end, that the library
// gets the registry's post function, a null host table and (once per process)
// the shutdown callback, and that missing call entries fail only when used.
#include "bridge_client/kernel_lib.h"

#include <gtest/gtest.h>

#include <string>

#include "bridge/content_hash.h"
#include "bridge_client/kernel_errors.h"
#include "bridge_client/reply_ports.h"
#include "support/await_task.h"
#include "support/fake_bridge.h"

namespace tovrin::app {
namespace {

using testing::FakeBridge;
using testing::fakeBridgePath;
using testing::FakeBridgeVariant;

ExternalLibrary openFake(FakeBridgeVariant variant) { return ExternalLibrary::open(fakeBridgePath(variant)); }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(KernelLibTest, DifferentContentHashIsAStateErrorNamingBoth) {
  KernelLib lib;
  try {
    lib.init(openFake(FakeBridgeVariant::otherHash));
    FAIL() << "initialised";
  } catch (const KernelLibStateError& error) {
    EXPECT_TRUE(contains(error.what(), std::to_string(bridge::kContentHash))) << error.what();
    EXPECT_TRUE(contains(error.what(), std::to_string(bridge::kContentHash + 1))) << error.what();
    EXPECT_TRUE(contains(error.what(), "out of sync")) << error.what();
  }
  // Nothing after the check ran: no post function, no host table.
  const FakeBridge fake(FakeBridgeVariant::otherHash);
  EXPECT_EQ(fake.post(1, 0, 1), -1);
  EXPECT_EQ(fake.count("host_api_calls"), 0);
}

TEST(KernelLibTest, MissingPostEntryIsAnArgumentErrorWithTheDescription) {
  KernelLib lib;
  try {
    lib.init(openFake(FakeBridgeVariant::withoutPost));
    FAIL() << "initialised";
  } catch (const KernelLibArgumentError& error) {
    const std::string text = error.what();
    EXPECT_TRUE(contains(text, "kernel_store_post_message")) << text;
    EXPECT_TRUE(contains(text, "most likely not loaded correctly")) << text;
    EXPECT_TRUE(contains(text, "by open(" + fakeBridgePath(FakeBridgeVariant::withoutPost) + ")")) << text;
  }
  EXPECT_FALSE(lib.isInitialised());
}

TEST(KernelLibTest, FailedInitLeavesEveryCallAtTheNotInitialisedError) {
  KernelLib lib;
  EXPECT_THROW(lib.state(), KernelLibStateError);
  EXPECT_THROW(lib.init(openFake(FakeBridgeVariant::otherHash)), KernelLibStateError);
  for (int call = 0; call < 3; ++call) {
    try {
      lib.state();
      FAIL() << "a state after a failed init";
    } catch (const KernelLibStateError& error) {
      EXPECT_TRUE(contains(error.what(), "not been initialised")) << error.what();
    }
  }
  // A failed init does not count as one: a good library is taken afterwards.
  lib.init(openFake(FakeBridgeVariant::complete));
  EXPECT_TRUE(lib.isInitialised());
}

TEST(KernelLibTest, MissingDispatchSyncFailsOnlyItsFirstUse) {
  KernelLib lib;
  lib.init(openFake(FakeBridgeVariant::withoutDispatchSync));
  KernelLibWire& wire = *lib.state().wire;
  EXPECT_THROW(wire.dispatchSync(13, nullptr, 0, 0), KernelLibLookupError);
  EXPECT_THROW(wire.dispatchSync(13, nullptr, 0, 0), KernelLibLookupError);
  // The other call entries are there and work.
  uint8_t* buffer = wire.bytesNew(8);
  buffer = wire.bytesResize(buffer, 8, 16);
  wire.dispatchPrimary(1, 1, buffer, 16, 0);
}

TEST(KernelLibTest, InitHandsOverPostFunctionHostTableAndShutdownCallbackOnce) {
  // Counts are compared with those before: the libraries stay loaded for the
  // whole test program.
  const FakeBridge fake(FakeBridgeVariant::complete);
  const FakeBridge second(FakeBridgeVariant::withoutDispatchSync);
  const int hostApiCalls = fake.count("host_api_calls");
  const int callbacks = fake.count("shutdown_callbacks_created") + second.count("shutdown_callbacks_created");
  KernelLib lib;
  lib.init(openFake(FakeBridgeVariant::complete));
  EXPECT_EQ(fake.count("host_api_calls"), hostApiCalls + 1);
  EXPECT_EQ(fake.count("host_api_table_was_null"), 1);

  // A synchronous reply comes back through the wire and is freed by the library.
  const KernelFrame reply = lib.state().wire->dispatchSync(13, nullptr, 0, 0);
  ASSERT_EQ(reply.len, 2);
  EXPECT_EQ(reply.ptr[1], 1);
  lib.state().wire->freeSyncReply(reply);

  // Another bridge of the same process registers no second callback: the
  // process has one, whichever library its first initialisation took.
  KernelLib other;
  other.init(openFake(FakeBridgeVariant::withoutDispatchSync));
  EXPECT_EQ(fake.count("shutdown_callbacks_created") + second.count("shutdown_callbacks_created"),
            callbacks == 0 ? 1 : callbacks);
}

TEST(KernelLibTest, SecondInitIsAStateErrorAndTheFirstKeepsWorking) {
  const FakeBridge fake(FakeBridgeVariant::complete);
  KernelLib lib;
  lib.init(openFake(FakeBridgeVariant::complete));
  const int hostApiCalls = fake.count("host_api_calls");
  KernelLibWire* const first = lib.state().wire.get();
  try {
    lib.init(openFake(FakeBridgeVariant::complete));
    FAIL() << "initialised twice";
  } catch (const KernelLibStateError& error) {
    EXPECT_TRUE(contains(error.what(), "twice")) << error.what();
  }
  EXPECT_EQ(lib.state().wire.get(), first);
  EXPECT_EQ(fake.count("host_api_calls"), hostApiCalls);

  // Frames still reach the user interface.
  int delivered = 0;
  const int64_t port = ReplyPorts::instance().open(ReplyPorts::PortKind::call, [&](PostedFrame) { ++delivered; });
  EXPECT_EQ(fake.post(port, 0, 42), 1);
  testing::processPostedEvents();
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(fake.releasesOf(42), 1);
}

}  // namespace
}  // namespace tovrin::app
