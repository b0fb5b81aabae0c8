// Turning the reply frame of one call into its result or its error:
//   action 0  the result, decoded from the payload (nothing for a call without one);
//   action 1  the declared error, KernelLibDeclaredError with exactly the library's
//             text; for a call that declares none, KernelLibUnexpectedReplyError
//             naming the frame's bytes;
//   action 2  KernelLibStreamClosedError;
//   action 3  KernelLibPanicException with the library's message;
//   other     KernelLibUnexpectedReplyError "Unsupported message (action=N)".
// Bytes after the decoded value are not examined; a payload that does not
// decode throws KernelLibFormatError. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <type_traits>

#include "bridge_client/reply_frame_reader.h"

namespace tovrin::app {

// Whether a call declares an error reply (its payload is a text).
enum class DeclaredError { none, text };

// The payload of a success frame; throws the error any other frame stands for.
std::span<const uint8_t> successPayload(std::span<const uint8_t> frame, DeclaredError declared);

// The error a frame stands for (action 1, 2, 3 or another), as an exception
// to throw; null for a success frame. A payload that does not decode throws
// KernelLibFormatError. Also used by the scan stream, whose frames differ only in
// what a success or an error means.
std::exception_ptr replyFrameError(const ReplyFrameParts& parts, std::span<const uint8_t> frame,
                                   DeclaredError declared);

template <typename T>
T decodeCallReply(std::span<const uint8_t> frame, DeclaredError declared) {
  const std::span<const uint8_t> payload = successPayload(frame, declared);
  if constexpr (!std::is_void_v<T>) return decodeReplyPayload<T>(payload);
}

}  // namespace tovrin::app
