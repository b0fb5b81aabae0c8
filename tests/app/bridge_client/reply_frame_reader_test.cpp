// Reading reply frames on the client side: the action byte and the payload,
// and a payload that breaks the wire format as the client's own format error.
#include "bridge_client/reply_frame_reader.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "bridge/records.h"

namespace tovrin::app {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ReplyFrameReaderTest, SplitsActionAndPayload) {
  const Bytes frame{3, 2, 0, 0, 0, 'n', 'o', 0xEE};
  const ReplyFrameParts parts = splitReplyFrame(frame);
  EXPECT_EQ(parts.action, static_cast<uint8_t>(ReplyAction::failure));
  // Bytes after the decoded value are not examined.
  EXPECT_EQ(decodeReplyPayload<std::string>(parts.payload), "no");
  EXPECT_EQ(splitReplyFrame(Bytes{7}).action, 7);
  EXPECT_TRUE(splitReplyFrame(Bytes{2}).payload.empty());
  EXPECT_THROW(splitReplyFrame(Bytes{}), KernelLibFormatError);
}

template <typename T>
void decodeAs(std::span<const uint8_t> payload) {
  (void)decodeReplyPayload<T>(payload);
}

TEST(ReplyFrameReaderTest, PayloadsBreakingTheWireFormatAreFormatErrors) {
  struct Case {
    const char* name;
    void (*decode)(std::span<const uint8_t>);
    Bytes payload;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"text longer than the frame", &decodeAs<std::string>, {9, 0, 0, 0, 'a'}, "unexpected end"},
      {"invalid UTF-8", &decodeAs<std::string>, {1, 0, 0, 0, 0xFF}, "invalid UTF-8"},
      {"outcome index 3",
       &decodeAs<bridge::TrashRestoreOutcome>,
       {3, 0, 0, 0},
       "Invalid variant for TrashRestoreOutcome: 3"},
      {"list count past the bytes",
       &decodeAs<std::vector<bridge::TrashEntryDto>>,
       {0xFF, 0xFF, 0xFF, 0x7F, 0},
       "unexpected end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.decode(c.payload);
      ADD_FAILURE() << "decoded";
    } catch (const KernelLibFormatError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tovrin::app
