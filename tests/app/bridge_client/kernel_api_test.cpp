// The API calls against the fake bridge library: the requests they write (byte
// for byte as the library's codec writes them, in buffers grown as the library
// expects), what each kind of reply frame makes of a call, replies arriving out
// of order, the synchronous call and its freed replies, and the state check
// that comes before everything.
#include "bridge_client/kernel_lib_api.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "bridge_client/api.h"
#include "bridge_client/kernel_errors.h"
#include "bridge_client/kernel_lib.h"
#include "bridge_client/reply_ports.h"
#include "bridge_client/request_buffer.h"
#include "support/await_task.h"
#include "support/fake_bridge.h"
#include "support/kernel_call_outcome.h"
#include "support/wire_bytes.h"

namespace tovrin::app {
namespace {

using bridge::ScanOptionsDto;
using bridge::ScanRootDto;
using testing::FakeBridge;
using testing::FakeBridgeVariant;
using testing::outcomeOf;
using testing::replyFrame;
using testing::wireBytes;

using Bytes = std::vector<uint8_t>;

// Turns a typed call into a call for text, so one table can hold calls with different results. The
// call is taken by value and lives in this coroutine's frame until it completes. What `co_await`
// throws passes on to whoever awaits the text. A bool has a branch of its own because
// `std::to_string` would print it as 1 or 0.
template <typename T>
QCoro::Task<std::string> described(QCoro::Task<T> call) {
  if constexpr (std::is_void_v<T>) {
    co_await call;
    co_return "done";
  } else {
    const T value = co_await call;
    if constexpr (std::is_same_v<T, bridge::TrashRestoreOutcome>) {
      co_return "outcome " + std::to_string(static_cast<int>(value));
    } else if constexpr (std::is_same_v<T, bridge::TrashedPhotoDto>) {
      co_return "trashed " + value.entryId;
    } else if constexpr (std::is_same_v<T, std::vector<bridge::TrashRestoreEntryOutcomeDto>>) {
      std::string text = "restores";
      for (const bridge::TrashRestoreEntryOutcomeDto& each : value) {
        // An entry without an outcome must carry an error, since the empty optional would be
        // dereferenced otherwise. The entries {gone, none} and {none, "in use"} give "restores
        // outcome 1 error in use".
        text += each.outcome ? " outcome " + std::to_string(static_cast<int>(*each.outcome)) : " error " + *each.error;
      }
      co_return text;
    } else if constexpr (std::is_same_v<T, bool>) {
      co_return value ? "true" : "false";
    } else {
      co_return std::to_string(value);
    }
  }
}

using Start = std::function<QCoro::Task<std::string>(KernelLibApi&)>;

// Gives each test a KernelLib of its own, initialised from the fake library that `variant()`
// names. Tests make a call through `api()`, then read the request and post the reply through
// `fake_`. The fake's counters outlive a test, so they are compared with a value read just before.
class KernelApiTest : public ::testing::Test {
 protected:
  // `variant()` is asked here and not in a constructor, where the override of a derived fixture
  // would not be reached yet.
  void SetUp() override { lib_.init(ExternalLibrary::open(testing::fakeBridgePath(variant()))); }
  virtual FakeBridgeVariant variant() const { return FakeBridgeVariant::complete; }

  // Both accessors need a finished init, because `state()` throws KernelLibStateError before it.
  KernelLibApi& api() { return *lib_.state().api; }
  KernelLibWire& wire() { return *lib_.state().wire; }

  // Looks at the complete variant whatever `variant()` returns. A fixture that loads another
  // variant must open a FakeBridge for that one to see its requests and counts.
  const FakeBridge fake_{FakeBridgeVariant::complete};
  KernelLib lib_;
};

// Mixes set fields with fields left at their defaults, and gives the set numbers different values
// where it can. The ü takes two bytes in UTF-8, so that path's byte length differs from its
// character count.
ScanOptionsDto someOptions() {
  ScanOptionsDto options;
  options.blurVarianceThreshold = 60.5;
  options.nearDuplicateVisualThreshold = 0.9;
  options.enableJpeg = options.enableRaw = true;
  options.keepCountSmall = 1;
  options.keepCountLarge = 3;
  options.rawJpgPreference = bridge::RawJpgPreferenceDto::keepBoth;
  options.scopePaths = {"/photos/a", "/photos/b/ü.jpg"};
  return options;
}

// Each case drops the task it gets back: the request has already reached the fake when the call
// returns, before anything is awaited.
TEST_F(KernelApiTest, RequestsAreTheLibrarysEncodingInBuffersGrownAsExpected) {
  // One slash and 999 letters make 1,000 bytes. With the four-byte length in front the request
  // needs 1,004, more than twice the first capacity of 8, so the buffer grows to exactly 1,004.
  const std::string longPath = "/" + std::string(999, 'p');
  const std::vector<ScanRootDto> roots{{"/photos", false}, {"/backup", true}};
  struct Case {
    const char* name;
    std::function<void(KernelLibApi&)> call;
    int32_t function;
    Bytes expected;
    int32_t capacity;  // 0: not checked
  };
  // The capacities follow from a first buffer of 8 bytes. An id takes eight bytes and the absent
  // decision one, so the nine bytes double the buffer to 16. An empty list is only its four-byte
  // count and stays within 8.
  const Case cases[] = {
      {"setDecision none", [](KernelLibApi& api) { api.kernelApiSetDecision(7, std::nullopt); }, 12,
       Bytes{7, 0, 0, 0, 0, 0, 0, 0, 0}, 16},
      {"setDecision keep", [](KernelLibApi& api) { api.kernelApiSetDecision(-2, "keep"); }, 12,
       wireBytes(int64_t{-2}, std::optional<std::string>("keep")), 0},
      {"removeTrashEntries empty", [](KernelLibApi& api) { api.kernelApiRemoveTrashEntries({}); }, 8, Bytes{0, 0, 0, 0},
       8},
      {"trashPhoto", [](KernelLibApi& api) { api.kernelApiTrashPhoto("/photos/a.jpg", true, true); }, 14,
       wireBytes(std::string("/photos/a.jpg"), true, true), 0},
      {"setDecisions",
       [](KernelLibApi& api) {
         api.kernelApiSetDecisions({4, 5}, "delete");
       },
       15, wireBytes(std::vector<int64_t>{4, 5}, std::optional<std::string>("delete")), 0},
      {"trashPhotos",
       [](KernelLibApi& api) {
         api.kernelApiTrashPhotos({"/a.jpg", "/b.jpg"}, true, false);
       },
       16, wireBytes(std::vector<std::string>{"/a.jpg", "/b.jpg"}, true, false), 0},
      {"restoreEntriesFromTrash",
       [](KernelLibApi& api) {
         api.kernelApiRestoreEntriesFromTrash({"e1", "e2"});
       },
       17, wireBytes(std::vector<std::string>{"e1", "e2"}), 0},
      {"ill-formed UTF-8, repaired alike",
       [](KernelLibApi& api) { api.kernelApiTrashPhoto("/photos/a\xff\xc3.jpg", false, false); }, 14,
       wireBytes(std::string("/photos/a\xff\xc3.jpg"), false, false), 0},
      {"reclusterPhotos",
       [&](KernelLibApi& api) {
         // The ids are out of order on purpose: they must reach the library in the caller's order,
         // not sorted.
         api.kernelApiReclusterPhotos({3, 1, 2}, roots, someOptions());
       },
       7, wireBytes(std::vector<int64_t>{3, 1, 2}, roots, someOptions()), 0},
      {"1,000-byte path", [&](KernelLibApi& api) { api.kernelApiExtractRawPreviewBytes(longPath); }, 3,
       wireBytes(longPath), 1004},
      {"no arguments", [](KernelLibApi& api) { api.kernelApiListTrash(); }, 5, Bytes{}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read again for each case, so ports opened elsewhere do not matter.
    const size_t portsBefore = ReplyPorts::instance().liveCount();
    c.call(api());
    const FakeBridge::Request request = fake_.lastRequest();
    EXPECT_EQ(request.function, c.function);
    EXPECT_EQ(request.bytes, c.expected);
    if (c.capacity != 0) {
      EXPECT_EQ(request.capacity, c.capacity);
    }
    EXPECT_GE(request.capacity, static_cast<int32_t>(request.bytes.size()));
    // The reply port is open and waits for this call's reply.
    EXPECT_EQ(ReplyPorts::instance().liveCount(), portsBefore + 1);
    // A close frame ends the call nobody awaits. Once the event loop has delivered it, the case
    // leaves no call waiting for a reply.
    EXPECT_EQ(fake_.postFrame(request.port, replyFrame(2)), 1);
    testing::processPostedEvents();
  }
}

// Action 0 carries a result, 1 an error, 2 a close and 3 a failure; other actions are unsupported.
// What action 1 becomes depends on the call: a declared error for the trash calls here, an
// unexpected one for the count, which declares none.
TEST_F(KernelApiTest, EachReplyFrameEndsTheCallAsItsActionSays) {
  const Start countKept = [](KernelLibApi& api) { return described(api.kernelApiCountKeptPhotos()); };
  const Start trash = [](KernelLibApi& api) { return described(api.kernelApiTrashPhoto("/a", false, false)); };
  const Start restore = [](KernelLibApi& api) { return described(api.kernelApiRestoreFromTrash("id")); };
  const Start decide = [](KernelLibApi& api) { return described(api.kernelApiSetDecision(1, "keep")); };
  const Start restoreAll = [](KernelLibApi& api) {
    return described(api.kernelApiRestoreEntriesFromTrash({"a", "b"}));
  };
  struct Case {
    const char* name;
    Start start;
    Bytes frame;
    std::string expected;
  };
  // The count is decoded from the eight bytes after the action, and the three bytes behind them
  // must not disturb it.
  Bytes trailing = replyFrame(0, int64_t{5});
  trailing.insert(trailing.end(), {0xff, 0xfe, 0x01});
  // In the "boom" case the message shows the whole frame: 01 is the action, 04 00 00 00 the length
  // with its low byte first, then the four letters. The frame cut short leaves two bytes where a
  // count needs eight.
  const Case cases[] = {
      {"a result, trailing bytes ignored", countKept, trailing, "5"},
      {"nothing for a call without a result", decide, replyFrame(0), "done"},
      {"an outcome", restore, replyFrame(0, int32_t{2}), "outcome 2"},
      {"an outcome out of range", restore, replyFrame(0, int32_t{3}),
       "format: Invalid variant for TrashRestoreOutcome: 3"},
      {"a declared error is the library's text", trash, replyFrame(1, std::string("disk is gone")),
       "declared: disk is gone"},
      {"a batch's outcomes, each its own", restoreAll,
       replyFrame(0, std::vector<bridge::TrashRestoreEntryOutcomeDto>{{bridge::TrashRestoreOutcome::gone, std::nullopt},
                                                                      {std::nullopt, std::string("in use")}}),
       "restores outcome 1 error in use"},
      {"a batch stopped by the disk is the library's text", restoreAll,
       replyFrame(1, std::string("No space left on device (os error 28)")),
       "declared: No space left on device (os error 28)"},
      {"an error to a call without one", countKept, replyFrame(1, std::string("boom")),
       "unexpected: An error reply arrived for a call that declares no error; frame bytes: "
       "01 04 00 00 00 62 6f 6f 6d"},
      {"stream closed", countKept, replyFrame(2), "stream closed"},
      {"a failure", trash, replyFrame(3, std::string("failed to open index database: x")),
       "panic: failed to open index database: x"},
      {"action 7", countKept, replyFrame(7, int64_t{5}), "unexpected: Unsupported message (action=7)"},
      {"an empty frame", countKept, Bytes{}, "format: empty reply frame: no action byte"},
      {"a result cut short", countKept, Bytes{0, 1, 2}, "format: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The call must start before the post, because `lastRequest()` supplies the port the reply
    // goes to.
    QCoro::Task<std::string> call = c.start(api());
    EXPECT_EQ(fake_.postFrame(fake_.lastRequest().port, c.frame), 1);
    // Awaiting inside the lambda lets `outcomeOf` turn an exception into text as well as a result.
    const std::string outcome = outcomeOf([&] { return testing::awaitTask(std::move(call)); });
    // Compares only the start of the outcome, so "format: " accepts any decoding message after it.
    EXPECT_EQ(outcome.substr(0, c.expected.size()), c.expected);
  }
}

TEST_F(KernelApiTest, RepliesArrivingOutOfOrderCompleteOnlyTheirOwnCalls) {
  // The fake reports only its latest request, so each port is noted before the next call is made.
  QCoro::Task<int64_t> first = api().kernelApiCountKeptPhotos();
  const int64_t firstPort = fake_.lastRequest().port;
  QCoro::Task<int64_t> second = api().kernelApiResetKeptPhotos();
  const int64_t secondPort = fake_.lastRequest().port;
  QCoro::Task<int64_t> third = api().kernelApiCountKeptPhotos();
  const int64_t thirdPort = fake_.lastRequest().port;

  // Answers the last call first. Only `third` may become ready; the other two still wait on their
  // own ports.
  fake_.postFrame(thirdPort, replyFrame(0, int64_t{30}));
  testing::processPostedEvents();
  EXPECT_FALSE(first.isReady());
  EXPECT_FALSE(second.isReady());
  EXPECT_TRUE(third.isReady());
  // Posts a failure and a result together: the failure must end `first` alone, while `second`
  // still gives 20.
  fake_.postFrame(firstPort, replyFrame(3, std::string("first failed")));
  fake_.postFrame(secondPort, replyFrame(0, int64_t{20}));
  // A second reply to a port that had its reply is refused.
  EXPECT_EQ(fake_.postFrame(thirdPort, replyFrame(0, int64_t{99})), 0);

  // Gives 30 and not 99, since the second reply was refused.
  EXPECT_EQ(testing::awaitTask(std::move(third)), 30);
  EXPECT_EQ(testing::awaitTask(std::move(second)), 20);
  EXPECT_EQ(outcomeOf([&] { return std::to_string(testing::awaitTask(std::move(first))); }), "panic: first failed");
}

// The reply must be freed exactly once on each path, also when its frame ends in an exception. A
// leak would leave the count as it was, a double free would raise it by two.
TEST_F(KernelApiTest, SystemTrashAvailableDecodesItsReplyAndFreesItOnce) {
  struct Case {
    const char* name;
    Bytes reply;
    std::string expected;
  };
  const Case cases[] = {
      {"available", replyFrame(0, true), "true"},
      {"not available", replyFrame(0, false), "false"},
      {"a failure frame", replyFrame(3, std::string("no volume")), "panic: no volume"},
      {"an error frame", replyFrame(1, std::string("x")), "unexpected: An error reply arrived"},
      {"action 9", Bytes{9}, "unexpected: Unsupported message (action=9)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.setSyncReply(c.reply);
    const int freed = fake_.count("sync_replies_freed");
    const std::string outcome =
        outcomeOf([&] { return api().kernelApiSystemTrashAvailable("/media/x") ? "true" : "false"; });
    EXPECT_EQ(outcome.substr(0, c.expected.size()), c.expected);
    EXPECT_EQ(fake_.count("sync_replies_freed"), freed + 1);
    const FakeBridge::Request request = fake_.lastRequest();
    EXPECT_EQ(request.function, 13);
    EXPECT_EQ(request.bytes, wireBytes(std::string("/media/x")));
  }
  // The fake keeps its reply after this test. The init test in kernel_lib_test.cpp expects a
  // two-byte reply ending in 1, which this frame is, and not the last case's single byte.
  fake_.setSyncReply(replyFrame(0, true));
}

class KernelApiWithoutDispatchSyncTest : public KernelApiTest {
 protected:
  FakeBridgeVariant variant() const override { return FakeBridgeVariant::withoutDispatchSync; }
};

// Used directly, `dispatchSync` throws KernelLibLookupError when the entry is absent. Through the
// API call the same failure arrives as a KernelLibPanicException with the abort prefix.
TEST_F(KernelApiWithoutDispatchSyncTest, AMissingEntryIsAnAbortedSyncCallAndTheBufferIsFreed) {
  const FakeBridge fake(FakeBridgeVariant::withoutDispatchSync);
  const int freed = fake.count("request_buffers_freed");
  try {
    api().kernelApiSystemTrashAvailable("/media/x");
    FAIL() << "no error";
  } catch (const KernelLibPanicException& error) {
    EXPECT_TRUE(error.message().starts_with("EXECUTE_SYNC_ABORT Failed to lookup symbol 'kernel_dispatch_sync'"))
        << error.message();
    // The stack follows the text.
    EXPECT_NE(error.message().find('\n'), std::string::npos);
  }
  // The request was already written when the lookup failed, so its buffer has to be released on
  // the error path too.
  EXPECT_EQ(fake.count("request_buffers_freed"), freed + 1);
}

// The new capacity is the larger of twice the old one and the needed length, capped at INT32_MAX.
// So 8 with 9 needed gives 16, and 8 with 1,004 needed gives 1,004. Doubling 1,073,741,825 gives
// 2,147,483,650, which is past the cap of 2,147,483,647.
TEST(RequestBufferGrowthTest, GrowsToTwiceItsCapacityOrTheNeededLengthWithin32Bits) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t capacity;
    int64_t needed;
    int32_t expected;
  };
  const Case cases[] = {
      {8, 9, 16},
      {8, 1004, 1004},
      {16, 17, 32},
      {(1 << 30) + 1, (1 << 30) + 2, static_cast<int32_t>(kMax)},  // doubling passes INT32_MAX
      {static_cast<int32_t>(kMax) - 1, kMax, static_cast<int32_t>(kMax)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RequestBuffer::grownCapacity(c.capacity, c.needed), c.expected) << c.capacity << " " << c.needed;
  }
  // The needed length is 64 bits wide, so a length one past the cap can be passed without
  // overflowing and is refused.
  EXPECT_THROW(RequestBuffer::grownCapacity(8, kMax + 1), KernelLibRequestTooLongError);
}

TEST_F(KernelApiTest, ARequestPastTheWireLimitFailsBeforeDispatchAndFreesItsBuffer) {
  const int requests = fake_.count("requests");
  const int freed = fake_.count("request_buffers_freed");
  {
    // The inner block matters: the buffer is freed when `request` goes out of scope, and the
    // counts are read after that.
    RequestBuffer request(wire());
    request.put_i64(1);
    // 2^31 is one more than INT32_MAX. The count alone is refused, so the test needs no list of
    // that size.
    EXPECT_THROW(request.put_count(size_t{1} << 31), KernelLibRequestTooLongError);
  }
  EXPECT_EQ(fake_.count("requests"), requests);
  EXPECT_EQ(fake_.count("request_buffers_freed"), freed + 1);
}

// Uses the process-wide KernelLib, unlike the fixtures above, which initialise one of their own.
// No earlier test in the same run may have initialised it; the first assertion checks this.
TEST(KernelApiStateTest, EveryClientFunctionChecksTheBridgeBeforeOpeningAnything) {
  ASSERT_FALSE(KernelLib::instance().isInitialised());
  const std::vector<std::function<void()>> calls{
      [] { countKeptPhotos(); },
      [] { extractRawPreviewBytes("/a"); },
      [] { listTrash(); },
      [] { permanentlyDeleteOffDrivePhoto("/a"); },
      [] { reclusterPhotos({1}, {}, ScanOptionsDto{}); },
      [] { removeTrashEntries({}); },
      [] { resetKeptPhotos(); },
      [] { restoreFromTrash("id"); },
      [] { scanLibrary({}, ScanOptionsDto{}); },
      [] { setDecision(1, std::nullopt); },
      [] { setDecisions({1}, std::nullopt); },
      [] { systemTrashAvailable("/a"); },
      [] { trashPhoto("/a", true, true); },
      [] { trashPhotos({"/a"}, true, true); },
      [] { restoreEntriesFromTrash({"id"}); },
  };
  const size_t ports = ReplyPorts::instance().liveCount();
  for (size_t i = 0; i < calls.size(); ++i) {
    // The error must come from the call itself. The lambdas drop the returned task, so an error
    // kept in it until it is awaited would not be seen here.
    EXPECT_THROW(calls[i](), KernelLibStateError) << "call " << i;
  }
  // The count is unchanged only if no call, `scanLibrary` with its stream included, left a port
  // open before failing.
  EXPECT_EQ(ReplyPorts::instance().liveCount(), ports);
}

}  // namespace
}  // namespace tovrin::app
