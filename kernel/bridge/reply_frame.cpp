/*
 * Writes the action byte first and any text after it, then hands the writer's bytes to the caller.
 */
#include "bridge/reply_frame.h"

namespace tovrin::bridge {

OwnedBytes action_frame(ReplyAction action) {
  RecordWriter out;
  out.put_u8(static_cast<uint8_t>(action));
  return out.take();
}

OwnedBytes text_frame(ReplyAction action, std::string_view text) {
  RecordWriter out;
  out.put_u8(static_cast<uint8_t>(action));
  out.put_text(text);
  return out.take();
}

}  // namespace tovrin::bridge
