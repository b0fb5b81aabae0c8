// Bytes as the library's own codec writes them, for comparing requests and
// building reply frames in tests of the bridge client.
#pragma once

#include <cstdint>
#include <vector>

#include "bridge/record_codec.h"

namespace tovrin::testing {

// The arguments encoded one after another, as the library's codec writes them.
template <typename... Args>
std::vector<uint8_t> wireBytes(const Args&... arguments) {
  bridge::RecordWriter out;
  (bridge::RecordCodec::encode(out, arguments), ...);
  const bridge::OwnedBytes bytes = out.take();
  return std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size());
}

// A reply frame: the action byte, then the payload.
template <typename... Args>
std::vector<uint8_t> replyFrame(uint8_t action, const Args&... payload) {
  std::vector<uint8_t> frame{action};
  const std::vector<uint8_t> bytes = wireBytes(payload...);
  frame.insert(frame.end(), bytes.begin(), bytes.end());
  return frame;
}

}  // namespace tovrin::testing
