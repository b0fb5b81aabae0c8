// Reply frames: one action byte, then the encoded payload.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/owned_bytes.h"
#include "bridge/record_codec.h"
#include "core/result.h"

namespace tovrin::bridge {

enum class ReplyAction : uint8_t {
  success = 0,       // payload: the encoded result (or a scan event)
  error = 1,         // payload: the declared error text
  streamClosed = 2,  // no payload
  failure = 3,       // payload: the failure message text
};

// A frame holding only the action byte.
OwnedBytes action_frame(ReplyAction action);

// A frame with a text payload (error and failure frames).
OwnedBytes text_frame(ReplyAction action, std::string_view text);

// The success frame of a result; `Ok` stands for "nothing" and has no payload.
template <typename T>
OwnedBytes success_frame(const T& result) {
  RecordWriter out;
  out.put_u8(static_cast<uint8_t>(ReplyAction::success));
  if constexpr (!std::is_same_v<T, Ok>) RecordCodec::encode(out, result);
  return out.take();
}

// The frame of a function with a declared error: success, or error with its text.
template <typename T>
OwnedBytes reply_frame(const Result<T, std::string>& outcome) {
  if (outcome.ok()) return success_frame(outcome.value());
  return text_frame(ReplyAction::error, outcome.error());
}

template <typename T>
OwnedBytes reply_frame(const T& result) {
  return success_frame(result);
}

}  // namespace tovrin::bridge
