// Binding an API function to the bridge: its arguments are decoded on the
// dispatching thread into a BoundCall, which runs the function later on a
// worker and encodes its reply frame.
#pragma once

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bridge/owned_bytes.h"
#include "bridge/record_codec.h"
#include "bridge/reply_frame.h"
#include "bridge/scan_event_sink.h"

namespace tovrin::bridge {

// Runs one decoded call and returns its reply frame. May throw; the caller
// turns a failure into a failure frame.
using BoundCall = std::function<OwnedBytes()>;

// Decodes one argument of type T.
template <typename T>
T decode_argument(RecordReader& in) {
  if constexpr (std::is_same_v<T, ScanEventSink>) {
    return ScanEventSink::decode(in);
  } else {
    return RecordCodec::decode<T>(in);
  }
}

// Decodes the arguments Args... of `Function` in wire order and returns the
// call. A function returning void answers a success frame without payload,
// one returning Result<T, std::string> a success or error frame.
template <auto Function, typename... Args>
BoundCall bind_call(RecordReader& in) {
  // The elements of a braced list are evaluated left to right: wire order.
  std::tuple<Args...> arguments{decode_argument<Args>(in)...};
  return [arguments = std::move(arguments)]() mutable -> OwnedBytes {
    return std::apply(
        [](Args&... argument) -> OwnedBytes {
          using Reply = decltype(Function(std::move(argument)...));
          if constexpr (std::is_void_v<Reply>) {
            Function(std::move(argument)...);
            return success_frame(Ok{});
          } else {
            return reply_frame(Function(std::move(argument)...));
          }
        },
        arguments);
  };
}

}  // namespace tovrin::bridge
