// The call bridge seen from the host side: entries, buffers, reply frames,
// decision functions, contract violations and the shutdown of the host.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "bridge/content_hash.h"
#include "bridge/records.h"
#include "core/store.h"
#include "support/bridge_fixture.h"

namespace tovrin::testing {
namespace {

using bridge::ScanOptionsDto;
using bridge::ScanRootDto;

// The helpers read decisions by two routes: stored_decision looks at the rows of the index
// themselves, count_kept asks through the bridge. A test that uses both sees whether a call that
// reported success also changed the stored row.
class CallBridgeTest : public BridgeTest {
 protected:
  // An empty result is also what a row without a decision gives, so a missing row is recorded as a
  // test failure before nullopt is returned. Otherwise a wrong id would pass for a cleared
  // decision.
  std::optional<std::string> stored_decision(int64_t id) {
    for (const PhotoRow& row : index_rows()) {
      if (row.id == id) return row.user_decision;
    }
    ADD_FAILURE() << "no row " << id;
    return std::nullopt;
  }

  // The status is checked with EXPECT because ASSERT cannot be used in a function that returns a
  // value. After a failed call the payload is therefore still decoded.
  int64_t count_kept() {
    const ReceivedFrame reply = host().call(FunctionNumber::countKeptPhotos);
    EXPECT_EQ(reply.action, kSuccess);
    return reply.decode<int64_t>();
  }
};

// The left side comes from the loaded library, the right side from the header compiled into this
// test, so a library built from another interface does not go unnoticed.
TEST_F(CallBridgeTest, ContentHashIsTheBuiltOne) { EXPECT_EQ(host().entries().content_hash(), bridge::kContentHash); }

// The library exports its C entries and nothing else.
TEST_F(CallBridgeTest, OnlyTheEntriesAreExported) {
  // The option -D restricts nm to the dynamic symbol table, which is what a loading process can
  // see. The quotes keep a library path with spaces in one piece.
  const std::string command = "nm -D --defined-only '" + BridgeHost::library_path() + "' 2>/dev/null";
  FILE* listing = popen(command.c_str(), "r");
  ASSERT_NE(listing, nullptr);
  std::set<std::string> exported;
  char line[512];
  while (std::fgets(line, sizeof line, listing) != nullptr) {
    std::istringstream fields(line);
    std::string address, kind, name;
    // A defined symbol is printed as address, kind and name. A line with fewer than three fields
    // is passed over and does not add half a name.
    if (fields >> address >> kind >> name) exported.insert(name);
  }
  // pclose stands first in the condition so that the stream is closed in every case. The test is
  // skipped only if nm failed and also listed nothing; a failure after some names still goes on to
  // the comparison.
  if (pclose(listing) != 0 && exported.empty()) GTEST_SKIP() << "nm is not available";
  const std::set<std::string> entries{"kernel_bytes_free",
                                      "kernel_bytes_new",
                                      "kernel_bytes_resize",
                                      "kernel_content_hash",
                                      "kernel_create_shutdown_callback",
                                      "kernel_deliver_callback_output",
                                      "kernel_dispatch_primary",
                                      "kernel_dispatch_sync",
                                      "kernel_free_reply_buffer",
                                      "kernel_free_sync_reply",
                                      "kernel_init_host_api",
                                      "kernel_store_post_message"};
  // Comparing whole sets catches both directions: an entry that is no longer exported and an
  // internal symbol that has become visible.
  EXPECT_EQ(exported, entries);
}

TEST_F(CallBridgeTest, ArgumentBuffersAreZeroFilledAndKeepTheirBytesWhenResized) {
  const BridgeEntries& lib = host().entries();
  // A length of zero gives a null pointer, so a caller with no arguments has no buffer to hold.
  EXPECT_EQ(lib.bytes_new(0), nullptr);
  uint8_t* buffer = lib.bytes_new(16);
  for (int i = 0; i < 16; ++i) ASSERT_EQ(buffer[i], 0) << i;
  buffer[3] = 7;
  // Resizing takes the old length and then the new one, and the returned pointer replaces the old
  // one because the block may move. The 4080 bytes added here have to be zero, like those of a new
  // buffer.
  buffer = lib.bytes_resize(buffer, 16, 4096);
  EXPECT_EQ(buffer[3], 7);
  for (int i = 16; i < 4096; ++i) ASSERT_EQ(buffer[i], 0) << i;
  buffer = lib.bytes_resize(buffer, 4096, 4);
  EXPECT_EQ(buffer[3], 7);
  // The length passed when freeing is the current one, 4 after the shrink, not the 4096 the buffer
  // once had.
  lib.bytes_free(buffer, 4);
  // The remaining calls have nothing to free or deliver. There is no expectation on them; they
  // only have to return.
  lib.bytes_free(nullptr, 0);
  lib.free_sync_reply(nullptr, 0);
  lib.deliver_callback_output();
}

TEST_F(CallBridgeTest, DecisionsAreStoredCountedAndReset) {
  const int64_t first = seed_photo("/photos/a.jpg");
  const int64_t second = seed_photo("/photos/b.jpg");

  // Storing a decision has no result value, so success is a frame with its action and an empty
  // payload.
  ReceivedFrame reply =
      host().call(FunctionNumber::setDecision, encode_arguments(first, std::optional<std::string>("keep")));
  EXPECT_EQ(reply.action, kSuccess);
  EXPECT_TRUE(reply.payload.empty());
  host().call(FunctionNumber::setDecision, encode_arguments(second, std::optional<std::string>("keep")));
  EXPECT_EQ(count_kept(), 2);

  // Any text is stored unchanged; an unknown id changes nothing and is no failure.
  EXPECT_EQ(
      host().call(FunctionNumber::setDecision, encode_arguments(second, std::optional<std::string>("maybe"))).action,
      kSuccess);
  EXPECT_EQ(host()
                .call(FunctionNumber::setDecision, encode_arguments(int64_t{999}, std::optional<std::string>("keep")))
                .action,
            kSuccess);
  // The second photo moved from "keep" to "maybe", so the count falls from 2 to 1. It also shows
  // that the call for id 999 neither added a row nor touched this one.
  EXPECT_EQ(stored_decision(second), "maybe");
  EXPECT_EQ(count_kept(), 1);

  reply = host().call(FunctionNumber::resetKeptPhotos);
  EXPECT_EQ(reply.action, kSuccess);
  // The reset returns how many decisions it cleared. Only the first photo is still marked "keep",
  // hence 1, and a repeated reset finds 0.
  EXPECT_EQ(reply.decode<int64_t>(), 1);
  EXPECT_EQ(count_kept(), 0);
  EXPECT_EQ(host().call(FunctionNumber::resetKeptPhotos).decode<int64_t>(), 0);
  EXPECT_EQ(stored_decision(first), std::nullopt);
  // The reset clears "keep" alone; a decision with any other text has to survive it.
  EXPECT_EQ(stored_decision(second), "maybe");
}

// The unknown id 999 stands between two known ones, so a batch that stopped at it would leave the
// second photo without its decision.
TEST_F(CallBridgeTest, DecisionsOfABatchAreStoredTogether) {
  const int64_t first = seed_photo("/photos/a.jpg");
  const int64_t second = seed_photo("/photos/b.jpg");
  const int64_t untouched = seed_photo("/photos/c.jpg");
  ReceivedFrame reply =
      host().call(FunctionNumber::setDecisions,
                  encode_arguments(std::vector<int64_t>{first, 999, second}, std::optional<std::string>("delete")));
  EXPECT_EQ(reply.action, kSuccess);
  EXPECT_TRUE(reply.payload.empty());
  EXPECT_EQ(stored_decision(first), "delete");
  EXPECT_EQ(stored_decision(second), "delete");
  EXPECT_EQ(stored_decision(untouched), std::nullopt);

  // An absent decision clears the mark of the listed ids only: the second photo loses its
  // "delete", the first keeps it.
  reply = host().call(FunctionNumber::setDecisions,
                      encode_arguments(std::vector<int64_t>{second}, std::optional<std::string>()));
  EXPECT_EQ(reply.action, kSuccess);
  EXPECT_EQ(stored_decision(first), "delete");
  EXPECT_EQ(stored_decision(second), std::nullopt);
}

// The message is built by hand here, so the layout is checked without relying on encode_arguments.
// The mark is set to "delete" beforehand; without that, clearing it could not be told from doing
// nothing.
TEST_F(CallBridgeTest, AnAbsentDecisionIsNineBytesAndClearsTheMark) {
  const int64_t id = seed_photo("/photos/a.jpg");
  host().call(FunctionNumber::setDecision, encode_arguments(id, std::optional<std::string>("delete")));

  // Eight bytes hold the id and the ninth says whether a text follows. The zero fill already makes
  // that ninth byte "absent", so only the id has to be copied in.
  Bytes arguments(9, 0);
  std::memcpy(arguments.data(), &id, 8);  // the id, little-endian, then 00: no decision
  EXPECT_EQ(host().call(FunctionNumber::setDecision, arguments).action, kSuccess);
  EXPECT_EQ(stored_decision(id), std::nullopt);
}

TEST_F(CallBridgeTest, ABufferLargerThanItsArgumentsIsDecodedUpToTheUsedLength) {
  const int64_t id = seed_photo("/photos/a.jpg");
  const int64_t port = host().open_port();
  // The arguments take 17 bytes: 8 for the id, 1 for the presence mark, 4 for the text length and
  // 4 for "keep". The other 239 bytes of the 256 must not be taken for surplus arguments.
  host().dispatch(FunctionNumber::setDecision, port, encode_arguments(id, std::optional<std::string>("keep")), 256);
  const std::optional<ReceivedFrame> reply = host().next_frame(port);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->action, kSuccess);
  EXPECT_EQ(count_kept(), 1);
}

TEST_F(CallBridgeTest, AnIndexThatCannotBeOpenedGivesFailureFrames) {
  std::filesystem::create_directories(index_path());  // a folder where the database should be
  struct Case {
    FunctionNumber function;
    Bytes arguments;
  };
  const Case cases[] = {
      {FunctionNumber::countKeptPhotos, {}},
      {FunctionNumber::resetKeptPhotos, {}},
      {FunctionNumber::setDecision, encode_arguments(int64_t{1}, std::optional<std::string>())},
  };
  // Each of these functions needs the index, and each has to answer with a failure frame that
  // names the cause; the process must live on for the next case.
  for (const Case& c : cases) {
    const ReceivedFrame reply = host().call(c.function, c.arguments);
    EXPECT_EQ(reply.action, kFailure) << bridge::wire_number(c.function);
    EXPECT_TRUE(reply.text().starts_with("failed to open index database: ")) << reply.text();
  }
}

TEST_F(CallBridgeTest, CallsOnSeveralPortsEachGetTheirOwnReply) {
  seed_photo("/photos/a.jpg");
  std::vector<int64_t> ports;
  // All 24 calls are sent before any reply is read, so they can overlap and a reply posted to the
  // wrong port would show.
  for (int i = 0; i < 24; ++i) {
    ports.push_back(host().open_port());
    host().dispatch(FunctionNumber::countKeptPhotos, ports.back(), {});
  }
  for (int64_t port : ports) {
    const std::optional<ReceivedFrame> reply = host().next_frame(port);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->action, kSuccess);
    // The seeded photo has no decision, so each count is 0. The check after it waits no time and
    // looks for a second frame that is already there.
    EXPECT_EQ(reply->decode<int64_t>(), 0);
    EXPECT_TRUE(host().stays_quiet(port, std::chrono::milliseconds(0)));
  }
}

TEST_F(CallBridgeTest, AReplyToAClosedPortIsDroppedAndLaterCallsStillWork) {
  const int64_t port = host().open_port();
  // The port is closed before the call is sent, so the reply can never find it open. The count at
  // the end shows that the dropped reply did not disturb later calls.
  host().close_port(port);
  host().dispatch(FunctionNumber::countKeptPhotos, port, {});
  EXPECT_TRUE(host().stays_quiet(port));
  EXPECT_EQ(count_kept(), 0);
}

// The exit status names the step that went wrong: 1 for the first root being refused, 2 for the
// count failing, 3 for the index lying in the wrong place. The count comes before the look at the
// folders because it needs the index and so causes it to be opened under the chosen root.
TEST_F(CallBridgeTest, TheFirstDataRootSetIsTheOneUsed) {
  // The root is process-wide and set once, so this runs in a process of its own.
  EXPECT_EXIT(
      {
        BridgeHost& bridge = host();
        const std::filesystem::path first = data_home_ / "first";
        if (bridge.call(FunctionNumber::initAppDataDir, encode_arguments(first.string())).action != kSuccess)
          std::exit(1);
        bridge.call(FunctionNumber::initAppDataDir, encode_arguments((data_home_ / "second").string()));
        if (bridge.call(FunctionNumber::countKeptPhotos).action != kSuccess) std::exit(2);
        const bool used_first = std::filesystem::exists(first / "Tovrin" / "index.db");
        std::exit(used_first && !std::filesystem::exists(data_home_ / "second") ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

// The callback created here adds one runtime to the host's own. The first shutdown brings the
// count from two to one and posting continues, the second brings it to zero. Status 1 means that
// posting stopped too early, status 2 that a frame still arrived after the last shutdown.
TEST_F(CallBridgeTest, AfterTheLastHostRuntimeShutsDownEveryPostIsDropped) {
  EXPECT_EXIT(
      {
        BridgeHost& bridge = host();
        const KernelShutdownFn shutdown = bridge.entries().create_shutdown_callback();
        shutdown();  // the host's own runtime is still counted: posting goes on
        const int64_t port = bridge.open_port();
        bridge.dispatch(FunctionNumber::countKeptPhotos, port, {});
        if (!bridge.next_frame(port).has_value()) std::exit(1);
        shutdown();  // stands in for the host's own runtime, the last one
        bridge.dispatch(FunctionNumber::countKeptPhotos, port, {});
        std::exit(bridge.stays_quiet(port) ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

// Calls that break the contract of the C entries end the process.
TEST_F(CallBridgeTest, ContractViolationsEndTheProcess) {
  // The function is held as a plain number, not as FunctionNumber, so that numbers without a
  // function, such as 0 and 18, can be dispatched too.
  struct Case {
    const char* name;
    int32_t function;
    Bytes arguments;
    const char* message;
  };
  // The encoded text starts with a length of four bytes, so index 4 is the letter "a". After the
  // change "b" stands where UTF-8 demands a continuation byte.
  Bytes bad_text = encode_arguments(std::string("ab"));
  bad_text[4] = 0xC3;  // a lead byte followed by an ASCII byte
  // The two empty lists take 4 bytes each, so the options begin at byte 8, and the preference lies
  // 74 bytes into them. Writing 4 into its low byte gives the first number above keepBoth, which
  // is 3.
  Bytes bad_preference = encode_arguments(std::vector<int64_t>{}, std::vector<ScanRootDto>{}, ScanOptionsDto{});
  bad_preference[8 + 74] = 4;
  const Case cases[] = {
      {"function 0", 0, {}, "no API function 0"},
      {"function 18", 18, {}, "no API function 18"},
      {"the synchronous one", bridge::wire_number(FunctionNumber::systemTrashAvailable),
       encode_arguments(std::string("/")), "only be called synchronously"},
      {"an extra byte", bridge::wire_number(FunctionNumber::countKeptPhotos), {0}, "the used length is 1"},
      {"a short id", bridge::wire_number(FunctionNumber::setDecision), {1, 2, 3}, "unexpected end"},
      {"a negative count",
       bridge::wire_number(FunctionNumber::removeTrashEntries),
       {0xFF, 0xFF, 0xFF, 0xFF},
       "negative count"},
      {"invalid UTF-8", bridge::wire_number(FunctionNumber::initAppDataDir), bad_text, "invalid UTF-8"},
      {"a preference of 4", bridge::wire_number(FunctionNumber::reclusterPhotos), bad_preference,
       "Invalid variant for RawJpgPreferenceDto: 4"},
      {"a sink that is no number", bridge::wire_number(FunctionNumber::scanLibrary),
       encode_arguments(std::vector<ScanRootDto>{}, ScanOptionsDto{}, std::string("12x")), "not a decimal port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // EXPECT_DEATH runs the call in a child process, so this process survives to try the next
    // case. The message is matched as a pattern against what the child wrote to standard error.
    EXPECT_DEATH(host().dispatch(c.function, host().open_port(), c.arguments), c.message);
  }
  // Arguments that run past the used length, though within the buffer.
  EXPECT_DEATH(host().dispatch(FunctionNumber::setDecision, host().open_port(), {1, 2, 3, 4}, 64),
               "the used length is 4");
  // The entry is called directly so that a used length of 4 can be passed together with a capacity
  // of 0.
  EXPECT_DEATH(host().entries().dispatch_primary(bridge::wire_number(FunctionNumber::countKeptPhotos),
                                                 host().open_port(), nullptr, 0, 4),
               "used length 4 outside the capacity 0");
  // The reverse of the synchronous case in the table: a function that replies on a port is refused
  // by the synchronous entry.
  EXPECT_DEATH(host().call_sync(FunctionNumber::countKeptPhotos, {}), "cannot be called synchronously");
  EXPECT_DEATH(host().entries().bytes_new(-1), "buffer length is negative");
}

// The whole frame is compared: the success byte, then one byte for the answer. A path that does
// not exist is answered with 0 in a success frame, not with a failure.
TEST_F(CallBridgeTest, TheSystemTrashTestAnswersOnTheCallersThread) {
  // A local, writable volume has a system Trash; a path that does not exist has none.
  EXPECT_EQ(host().call_sync(FunctionNumber::systemTrashAvailable, encode_arguments(data_home_.path().string())),
            (Bytes{kSuccess, 1}));
  EXPECT_EQ(
      host().call_sync(FunctionNumber::systemTrashAvailable, encode_arguments((data_home_ / "none/x.jpg").string())),
      (Bytes{kSuccess, 0}));
}

// Only a wrong function number ends the process; every other fault of a
// synchronous call is answered with a failure frame.
TEST_F(CallBridgeTest, ASynchronousCallThatCannotDecodeAnswersAFailure) {
  // Encoded, this path is 5 bytes long: a length of 4 bytes and the slash. The cases below use
  // lengths of 4, 13 and -1 against it.
  const Bytes path = encode_arguments(std::string("/"));
  Bytes bad_text = encode_arguments(std::string("ab"));
  bad_text[4] = 0xC3;  // a lead byte followed by an ASCII byte
  struct Case {
    const char* name;
    Bytes arguments;
    int32_t used;
    const char* message;
  };
  // In the first case the bytes announce a text of 2147483647 bytes with nothing behind them. The
  // used length is stated per case because three of the cases are wrong only in that number.
  const Case cases[] = {
      {"a text longer than the buffer", {0xFF, 0xFF, 0xFF, 0x7F}, 4, "unexpected end"},
      {"invalid UTF-8", bad_text, int32_t(bad_text.size()), "invalid UTF-8"},
      {"a used length short of the arguments", path, int32_t(path.size()) - 1, "the used length is 4"},
      {"a used length past the buffer", path, int32_t(path.size()) + 8, "outside the capacity"},
      {"a negative used length", path, -1, "outside the capacity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [buffer, capacity] = host().argument_buffer(c.arguments);
    // The entry is called directly, since the used length has to disagree with the buffer in some
    // cases.
    const KernelFrame frame = host().entries().dispatch_sync(bridge::wire_number(FunctionNumber::systemTrashAvailable),
                                                             buffer, capacity, c.used);
    ReceivedFrame reply;
    // An empty frame would have no action byte, so the length is asserted before the first byte is
    // read.
    ASSERT_GT(frame.len, 0);
    reply.action = frame.ptr[0];
    // The payload is copied out before the frame is handed back to the library, because the
    // pointer must not be used after that.
    reply.payload.assign(frame.ptr + 1, frame.ptr + frame.len);
    host().entries().free_sync_reply(frame.ptr, frame.len);
    EXPECT_EQ(reply.action, kFailure);
    EXPECT_NE(reply.text().find(c.message), std::string::npos) << reply.text();
  }
}

}  // namespace
}  // namespace tovrin::testing
