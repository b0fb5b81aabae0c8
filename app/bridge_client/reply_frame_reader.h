// Reading the reply frames the library posts: the action byte, then the
// payload encoded by the shared record codec. A frame that does not follow the
// wire format throws KernelLibFormatError. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <span>

#include "bridge/record_codec.h"
#include "bridge_client/kernel_errors.h"

namespace tovrin::app {

// What a frame's first byte says.
enum class ReplyAction : uint8_t {
  success = 0,       // payload: the result, or one event of a stream
  error = 1,         // payload: the declared error text
  streamClosed = 2,  // no payload: the stream ended
  failure = 3,       // payload: the library's failure message
};

struct ReplyFrameParts {
  uint8_t action;                    // a ReplyAction, or any other value the library sent
  std::span<const uint8_t> payload;  // the bytes after the action byte
};

// Splits a frame into its action byte and payload. An empty frame throws.
ReplyFrameParts splitReplyFrame(std::span<const uint8_t> frame);

// Decodes one T from the front of `payload`; bytes after it are not examined.
template <typename T>
T decodeReplyPayload(std::span<const uint8_t> payload) {
  bridge::RecordReader reader(payload);
  try {
    return bridge::RecordCodec::decode<T>(reader);
  } catch (const bridge::RecordFormatError& refused) {
    throw KernelLibFormatError(refused.what());
  }
}

}  // namespace tovrin::app
