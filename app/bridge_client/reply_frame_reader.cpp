/*
 * Separates a frame's action byte from its payload, which remains a view into the caller's bytes.
 */
#include "bridge_client/reply_frame_reader.h"

namespace tovrin::app {

ReplyFrameParts splitReplyFrame(std::span<const uint8_t> frame) {
  if (frame.empty()) throw KernelLibFormatError("empty reply frame: no action byte");
  return {frame.front(), frame.subspan(1)};
}

}  // namespace tovrin::app
