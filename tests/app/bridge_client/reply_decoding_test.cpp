// Decoding the bridge's reply frames off the user-interface thread: long
// frames are decoded on a worker and short ones at once, call replies and scan
// events still come out in the order they were posted whatever each one's
// length, a long frame gives exactly the value or error a short one does, and
// a reply or event whose receiver went away while it was decoded is dropped
// and its frame released once.
#include "bridge_client/reply_decoding.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge_client/awaited_reply.h"
#include "bridge_client/kernel_errors.h"
#include "bridge_client/reply_ports.h"
#include "bridge_client/scan_event_stream.h"
#include "support/await_task.h"
#include "support/kernel_call_outcome.h"
#include "support/ui_wait.h"
#include "support/wire_bytes.h"

namespace tovrin::app {
namespace {

using bridge::ScanDoneDto;
using bridge::ScanEventDto;
using bridge::ScanProgressDto;
using testing::outcomeOf;
using testing::replyFrame;
using Bytes = std::vector<uint8_t>;

std::atomic<int> releasedFrames{0};

void countRelease(uint8_t* bytes, int32_t) {
  std::free(bytes);
  releasedFrames.fetch_add(1);
}

// Posts a copy of `frame` to `port` of the process's registry, as the library does.
void post(int64_t port, const Bytes& frame) {
  auto* copy = static_cast<uint8_t*>(std::malloc(frame.size()));
  std::memcpy(copy, frame.data(), frame.size());
  ASSERT_TRUE(ReplyPorts::instance().post(port, copy, static_cast<int32_t>(frame.size()), &countRelease));
}

// The same frame made long enough to be decoded on a worker: bytes after the
// decoded value are not examined.
Bytes lengthened(Bytes frame) {
  frame.resize(frame.size() + ReplyDecoding::kInlineBytes + 1, 0xee);
  return frame;
}

std::string describe(std::exception_ptr error) {
  if (error == nullptr) return "ok";
  return outcomeOf([&]() -> std::string { std::rethrow_exception(error); });
}

// Awaits one call's reply as an int64 and writes what came into `heard` as "<name> <outcome>".
QCoro::Task<void> hear(PendingReply reply, std::string name, std::vector<std::string>& heard) {
  std::optional<int64_t> value;
  std::exception_ptr error;
  try {
    QCoro::Task<int64_t> replying = awaitedReply<int64_t>(std::move(reply), DeclaredError::none);
    value = co_await replying;
  } catch (...) {
    error = std::current_exception();
  }
  heard.push_back(name + " " + (value ? std::to_string(*value) : describe(error)));
}

void listenTo(ScanEventStream& stream, std::vector<std::string>& heard) {
  stream.listen(
      [&heard](const ScanEventDto& event) {
        if (const auto* progress = std::get_if<ScanProgressDto>(&event)) {
          heard.push_back(progress->phase + " " + std::to_string(progress->current) + "/" +
                          std::to_string(progress->total));
        } else {
          heard.push_back("done " + std::to_string(std::get<ScanDoneDto>(event).summary.totalPhotos));
        }
      },
      [&heard](std::exception_ptr error) { heard.push_back("end " + describe(error)); });
}

Bytes progressFrame() { return replyFrame(0, ScanEventDto(ScanProgressDto{"scanning", 1, 2})); }

Bytes doneFrame() {
  ScanDoneDto done;
  done.summary.totalPhotos = 3;
  return replyFrame(0, ScanEventDto(done));
}

// A done event that takes a worker some milliseconds to decode.
Bytes largeDoneFrame() {
  ScanDoneDto done;
  for (int64_t id = 1; id <= 20'000; ++id) {
    bridge::PhotoDto photo;
    photo.id = id;
    photo.path = "/photos/IMG_" + std::to_string(id) + ".jpg";
    done.summary.ungrouped.push_back(photo);
  }
  return replyFrame(0, ScanEventDto(done));
}

TEST(ReplyDecodingTest, RepliesAndEventsArriveInTheOrderTheyWerePostedWhateverTheirLength) {
  // Posts to the calls 'a' and 'b' and to the scan's stream 's'.
  struct Post {
    char to;
    Bytes frame;
  };
  struct Case {
    const char* name;
    std::vector<Post> posts;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"short replies", {{'b', replyFrame(0, int64_t{2})}, {'a', replyFrame(0, int64_t{1})}}, {"b 2", "a 1"}},
      {"a long reply, then a short one",
       {{'a', lengthened(replyFrame(0, int64_t{1}))}, {'b', replyFrame(0, int64_t{2})}},
       {"a 1", "b 2"}},
      {"a long done event, then the end",
       {{'s', progressFrame()}, {'s', lengthened(doneFrame())}, {'s', replyFrame(2)}},
       {"scanning 1/2", "done 3", "end ok"}},
      {"a short reply after a long event",
       {{'s', lengthened(doneFrame())}, {'a', replyFrame(0, int64_t{1})}},
       {"done 3", "a 1"}},
      {"a short event after a long reply",
       {{'a', lengthened(replyFrame(0, int64_t{1}))}, {'s', progressFrame()}, {'s', replyFrame(2)}},
       {"a 1", "scanning 1/2", "end ok"}},
      {"a long failure after a long value, then a short error frame of the stream",
       {{'a', lengthened(replyFrame(0, int64_t{1}))},
        {'b', lengthened(replyFrame(3, std::string("boom")))},
        {'s', replyFrame(1, std::string("no access"))}},
       {"a 1", "b panic: boom", "end exception: no access"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> heard;
    ScanEventStream stream;
    listenTo(stream, heard);
    std::map<char, int64_t> ports{{'s', stream.port()}};
    std::vector<QCoro::Task<void>> calls;
    for (const Post& p : c.posts) {
      if (ports.count(p.to) != 0) continue;
      PendingReply reply;
      ports[p.to] = reply.port();
      calls.push_back(hear(std::move(reply), std::string(1, p.to), heard));
    }
    for (const Post& p : c.posts) post(ports.at(p.to), p.frame);
    testing::waitUntil([&] { return heard.size() >= c.heard.size(); });
    EXPECT_EQ(heard, c.heard);
  }
}

TEST(ReplyDecodingTest, ALongFrameGivesWhatTheSameShortFrameGives) {
  Bytes truncated = replyFrame(0, std::string("seventy"));
  truncated.resize(truncated.size() - 3);
  struct Case {
    const char* name;
    Bytes frame;
    DeclaredError declared;
    const char* outcome;  // how the outcome begins
  };
  const Case cases[] = {
      {"a value", replyFrame(0, std::string("seven")), DeclaredError::none, "value seven"},
      {"a declared error", replyFrame(1, std::string("disk full")), DeclaredError::text, "declared: disk full"},
      {"an error of a call that declares none", replyFrame(1, std::string("x")), DeclaredError::none,
       "unexpected: An error reply arrived for a call that declares no error; frame bytes: 01"},
      {"the stream-closed frame", replyFrame(2), DeclaredError::none, "stream closed"},
      {"a failure", replyFrame(3, std::string("index gone")), DeclaredError::none, "panic: index gone"},
      {"an unknown action", replyFrame(9), DeclaredError::none, "unexpected: Unsupported message (action=9)"},
      {"a payload cut short", truncated, DeclaredError::none, "format: "},
  };
  for (const Case& c : cases) {
    for (const Bytes& frame : {c.frame, lengthened(c.frame)}) {
      SCOPED_TRACE(std::string(c.name) + (frame.size() > ReplyDecoding::kInlineBytes ? ", long" : ", short"));
      const std::string direct = outcomeOf([&] { return "value " + decodeCallReply<std::string>(frame, c.declared); });
      EXPECT_EQ(direct.rfind(c.outcome, 0), 0u) << direct;
      const int releasedBefore = releasedFrames.load();
      PendingReply reply;
      post(reply.port(), frame);
      const std::string awaited = outcomeOf(
          [&] { return "value " + testing::awaitTask(awaitedReply<std::string>(std::move(reply), c.declared)); });
      EXPECT_EQ(awaited, direct);
      EXPECT_EQ(releasedFrames.load(), releasedBefore + 1);
    }
  }
}

TEST(ReplyDecodingTest, LongFramesAreDecodedOnAWorkerAndDeliveredOnTheUserInterfaceThread) {
  struct Case {
    const char* name;
    Bytes frame;
    bool decodedHere;
  };
  const Case cases[] = {
      {"a short frame", Bytes(ReplyDecoding::kInlineBytes, 1), true},
      {"a long frame", Bytes(ReplyDecoding::kInlineBytes + 1, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int releasedBefore = releasedFrames.load();
    auto* copy = static_cast<uint8_t*>(std::malloc(c.frame.size()));
    std::memcpy(copy, c.frame.data(), c.frame.size());
    QThread* decodedOn = nullptr;
    QThread* deliveredOn = nullptr;
    size_t length = 0;
    ReplyDecoding::instance().submit(
        PostedFrame(copy, static_cast<int32_t>(c.frame.size()), &countRelease),
        [&decodedOn](std::span<const uint8_t> bytes) {
          decodedOn = QThread::currentThread();
          return bytes.size();
        },
        [&](DecodedFrame<size_t> decoded) {
          deliveredOn = QThread::currentThread();
          length = decoded.take();
        });
    EXPECT_EQ(deliveredOn != nullptr, c.decodedHere) << "delivered at once";
    testing::waitUntil([&] { return deliveredOn != nullptr; });
    EXPECT_EQ(decodedOn == QThread::currentThread(), c.decodedHere);
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    EXPECT_EQ(length, c.frame.size());
    EXPECT_EQ(releasedFrames.load(), releasedBefore + 1);
  }
}

class Receiver : public QObject {
 public:
  std::optional<int64_t> value;
};

// A caller that checks it is still there after the reply came, as screens do.
QCoro::Task<void> receive(Receiver* receiver, PendingReply reply, bool& resumed) {
  QPointer<Receiver> self(receiver);
  QCoro::Task<int64_t> replying = awaitedReply<int64_t>(std::move(reply), DeclaredError::none);
  const int64_t value = co_await replying;
  resumed = true;
  if (!self) co_return;
  self->value = value;
}

TEST(ReplyDecodingTest, AReplyWhoseCallerWentAwayWhileItWasDecodedIsDropped) {
  const int releasedBefore = releasedFrames.load();
  auto* receiver = new Receiver;
  bool resumed = false;
  PendingReply reply;
  const int64_t port = reply.port();
  QCoro::Task<void> receiving = receive(receiver, std::move(reply), resumed);
  post(port, lengthened(replyFrame(0, int64_t{5})));
  QCoreApplication::sendPostedEvents();  // the frame is taken and on its way to a worker
  delete receiver;
  testing::waitUntil([&] { return resumed; });
  EXPECT_EQ(releasedFrames.load(), releasedBefore + 1);

  // A caller that stays gets the value the same way.
  Receiver staying;
  PendingReply second;
  const int64_t secondPort = second.port();
  bool secondResumed = false;
  QCoro::Task<void> staying_receiving = receive(&staying, std::move(second), secondResumed);
  post(secondPort, lengthened(replyFrame(0, int64_t{6})));
  testing::waitUntil([&] { return secondResumed; });
  EXPECT_EQ(staying.value, 6);
}

TEST(ReplyDecodingTest, AStreamDestroyedWhileItsEventWasDecodedHearsNothing) {
  const int releasedBefore = releasedFrames.load();
  std::vector<std::string> heard;
  auto stream = std::make_unique<ScanEventStream>();
  listenTo(*stream, heard);
  post(stream->port(), largeDoneFrame());
  post(stream->port(), replyFrame(2));
  QCoreApplication::sendPostedEvents();  // both frames taken, the long one on its way to a worker
  stream.reset();
  testing::waitUntil([&] { return releasedFrames.load() == releasedBefore + 2; });
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace tovrin::app
