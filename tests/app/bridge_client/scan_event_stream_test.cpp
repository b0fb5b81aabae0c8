// The scan call against the fake bridge library: its request names the event
// port, events are kept until someone listens and come in posting order, each
// kind of frame ends the stream as it should, cancelling closes the port, and
// a failure reply of the call itself reaches the uncaught-error hook.
#include "bridge_client/scan_event_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge_client/kernel_errors.h"
#include "bridge_client/kernel_lib.h"
#include "bridge_client/reply_ports.h"
#include "support/await_task.h"
#include "support/fake_bridge.h"
#include "support/wire_bytes.h"
#include "utils/uncaught_async_error.h"

namespace tovrin::app {
namespace {

using bridge::ScanDoneDto;
using bridge::ScanEventDto;
using bridge::ScanProgressDto;
using testing::FakeBridge;
using testing::FakeBridgeVariant;
using testing::replyFrame;
using Bytes = std::vector<uint8_t>;

// Action 0 marks a frame that carries a value, here one scan event.
Bytes eventFrame(const ScanEventDto& event) { return replyFrame(0, event); }

// What a listener heard, as text: one entry per event, then the end.
struct Heard {
  std::vector<std::string> items;

  // The callbacks keep a pointer to this Heard, so it must not move or go away while the stream
  // can still call them.
  void listenTo(ScanEventStream& stream) {
    stream.listen(
        [this](const ScanEventDto& event) {
          if (const auto* progress = std::get_if<ScanProgressDto>(&event)) {
            items.push_back(progress->phase + " " + std::to_string(progress->current) + "/" +
                            std::to_string(progress->total));
          } else {
            // std::get throws if the event is neither of the two kinds, so a new kind of event
            // cannot pass as a done event.
            items.push_back("done " + std::to_string(std::get<ScanDoneDto>(event).summary.totalPhotos));
          }
        },
        [this](std::exception_ptr error) { items.push_back("end " + describe(error)); });
  }

  // A null error is the regular end of a stream. Otherwise the error is rethrown to find its type;
  // handlers are tried in order, so std::exception has to stay last or it would take the types
  // derived from it.
  static std::string describe(std::exception_ptr error) {
    if (error == nullptr) return "ok";
    try {
      std::rethrow_exception(error);
    } catch (const KernelLibException& e) {
      return "exception " + e.text();
    } catch (const KernelLibPanicException& e) {
      return "panic " + e.message();
    } catch (const KernelLibUnimplementedError& e) {
      return std::string("unimplemented '") + e.what() + "'";
    } catch (const std::exception& e) {
      return std::string("other ") + e.what();
    }
  }
};

class ScanEventStreamTest : public ::testing::Test {
 protected:
  // Opens the same variant of the fake library that fake_ controls, so fake_ sees the requests
  // made through lib_ and can post to the ports they name.
  void SetUp() override { lib_.init(ExternalLibrary::open(testing::fakeBridgePath(FakeBridgeVariant::complete))); }

  std::unique_ptr<ScanEventStream> scan() {
    return lib_.state().api->kernelApiScanLibrary({{"/photos", false}}, bridge::ScanOptionsDto{});
  }

  const FakeBridge fake_{FakeBridgeVariant::complete};
  KernelLib lib_;
};

TEST_F(ScanEventStreamTest, TheRequestNamesTheEventPortAsDecimalText) {
  const auto stream = scan();
  const FakeBridge::Request request = fake_.lastRequest();
  EXPECT_EQ(request.function, 11);
  // The port travels as the last argument in text form: port 42 would be sent as the string "42",
  // not as an integer.
  EXPECT_EQ(request.bytes, testing::wireBytes(std::vector<bridge::ScanRootDto>{{"/photos", false}},
                                              bridge::ScanOptionsDto{}, std::to_string(stream->port())));
  // The call's own reply has a separate port, so a scan uses two: one for its events and one for
  // the reply of the call.
  EXPECT_NE(request.port, stream->port());
}

TEST_F(ScanEventStreamTest, FramesEndTheStreamAsTheirActionSays) {
  const ScanEventDto scanning = ScanProgressDto{"scanning", 0, 0};
  const ScanEventDto analyzing = ScanProgressDto{"analyzing", 2, 10};
  ScanDoneDto done;
  done.summary.totalPhotos = 10;
  struct Case {
    const char* name;
    std::vector<Bytes> frames;
    std::vector<std::string> heard;
  };
  // In each case heard ends with a single end entry. An error, a failure or an undecodable frame
  // ends the stream with that error; after the unknown tag the valid scanning frame behind it is
  // not heard.
  const Case cases[] = {
      {"done, then the end",
       {eventFrame(scanning), eventFrame(analyzing), eventFrame(done), replyFrame(2)},
       {"scanning 0/0", "analyzing 2/10", "done 10", "end ok"}},
      {"closed without a done event", {eventFrame(scanning), replyFrame(2)}, {"scanning 0/0", "end ok"}},
      {"an error frame",
       {eventFrame(scanning), replyFrame(1, std::string("no access"))},
       {"scanning 0/0", "end exception no access"}},
      {"a failure frame",
       {replyFrame(3, std::string("failed to open index database: x"))},
       {"end panic failed to open index database: x"}},
      {"an unknown event tag", {replyFrame(0, int32_t{2}), eventFrame(scanning)}, {"end unimplemented ''"}},
      {"an unknown action", {replyFrame(5)}, {"end other Unsupported message (action=5)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scan for each case brings a new event port, since the previous one closed with its
    // stream.
    const auto stream = scan();
    // Every frame is posted before anyone listens: they are kept, in order.
    for (const Bytes& frame : c.frames) fake_.postFrame(stream->port(), frame);
    // Moves the frames from the queue into the stream, which has no listener yet and must hold
    // them, the end included.
    testing::processPostedEvents();
    Heard heard;
    heard.listenTo(*stream);
    // No events are processed between listening and this check, so the kept items must be handed
    // over inside listen itself.
    EXPECT_EQ(heard.items, c.heard);
    EXPECT_TRUE(stream->isClosed());
    // The port is closed once the stream ended: the library's next post is refused.
    EXPECT_EQ(fake_.postFrame(stream->port(), eventFrame(scanning)), 0);
  }
}

TEST_F(ScanEventStreamTest, EventsAfterListeningArriveAsTheyComeAndCancelStopsThem) {
  const auto stream = scan();
  Heard heard;
  // Listening comes before the first post here, so the events pass straight through instead of
  // being kept.
  heard.listenTo(*stream);
  fake_.postFrame(stream->port(), eventFrame(ScanProgressDto{"scanning", 0, 0}));
  fake_.postFrame(stream->port(), eventFrame(ScanProgressDto{"analyzing", 0, 3}));
  testing::processPostedEvents();
  EXPECT_EQ(heard.items, (std::vector<std::string>{"scanning 0/0", "analyzing 0/3"}));

  // A frame taken before the cancel is dropped undelivered; later ones are refused.
  EXPECT_EQ(fake_.postFrame(stream->port(), eventFrame(ScanProgressDto{"analyzing", 1, 3})), 1);
  // The post above returned 1, so that frame is already queued when the port closes; the two posts
  // below return 0.
  stream->cancel();
  EXPECT_EQ(fake_.postFrame(stream->port(), eventFrame(ScanProgressDto{"analyzing", 2, 3})), 0);
  EXPECT_EQ(fake_.postFrame(stream->port(), replyFrame(2)), 0);
  testing::processPostedEvents();
  // Still the two entries from before the cancel: processing the queue again must not bring out
  // the frame that was accepted.
  EXPECT_EQ(heard.items.size(), 2u);
}

TEST_F(ScanEventStreamTest, TheListenerMayCancelFromInsideItsCallback) {
  const auto stream = scan();
  for (int i = 0; i < 3; ++i) {
    fake_.postFrame(stream->port(), eventFrame(ScanProgressDto{"analyzing", i, 3}));
  }
  // Lets the stream take all three events first, so that listen has a backlog to hand over and the
  // cancel falls in the middle of it.
  testing::processPostedEvents();
  int events = 0;
  ScanEventStream* const raw = stream.get();
  raw->listen(
      [&](const ScanEventDto&) {
        ++events;
        // Cancels while listen is still handing over the first event; the loop inside must notice
        // this and drop the other two, so events stays at 1.
        raw->cancel();
      },
      [&](std::exception_ptr) { ADD_FAILURE() << "an end after cancel"; });
  EXPECT_EQ(events, 1);
  // A stream that was listened to and then cancelled cannot be listened to again; the call throws
  // rather than staying silent.
  EXPECT_THROW(raw->listen({}, {}), KernelLibStateError);
}

TEST_F(ScanEventStreamTest, AFailureReplyOfTheCallGoesToTheUncaughtErrorHook) {
  std::vector<std::string> uncaught;
  // The hook is shared by the whole process and the new handler refers to the local uncaught, so
  // the previous one is kept here and put back at the end.
  const UncaughtAsyncErrorHandler before =
      setUncaughtAsyncErrorHandler([&](std::exception_ptr error) { uncaught.push_back(Heard::describe(error)); });
  const auto stream = scan();
  // Read before the second scan below, whose request takes its place as the last one.
  const int64_t replyPort = fake_.lastRequest().port;
  Heard heard;
  heard.listenTo(*stream);
  fake_.postFrame(stream->port(), replyFrame(2));
  // The stream has its regular end and the call fails on its own port, so the listener must hear
  // "end ok" while the failure goes to the hook alone.
  fake_.postFrame(replyPort, replyFrame(3, std::string("failed to persist scan results: x")));
  testing::processPostedEvents();
  EXPECT_EQ(heard.items, (std::vector<std::string>{"end ok"}));
  EXPECT_EQ(uncaught, (std::vector<std::string>{"panic failed to persist scan results: x"}));

  // A success reply is nobody's business.
  const auto second = scan();
  fake_.postFrame(fake_.lastRequest().port, replyFrame(0));
  testing::processPostedEvents();
  // Still the one failure from before, so the success reply added nothing.
  EXPECT_EQ(uncaught.size(), 1u);
  setUncaughtAsyncErrorHandler(before);
}

}  // namespace
}  // namespace tovrin::app
