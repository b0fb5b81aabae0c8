/*
 * Sorts a split reply frame by its action byte into a payload to decode or an exception to throw.
 * successPayload takes the short way for a success frame and leaves every other frame to
 * replyFrameError, which builds the exception without throwing it.
 */
#include "bridge_client/call_reply.h"

#include <exception>
#include <string>

#include "bridge_client/kernel_errors.h"

namespace tovrin::app {
namespace {

// Two digits a byte with a space between bytes: 0x01 0xaf becomes "01 af". Three characters a byte
// are reserved, one more than needed.
std::string hexBytes(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 3);
  for (const uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0f];
  }
  return text;
}

}  // namespace

std::exception_ptr replyFrameError(const ReplyFrameParts& parts, std::span<const uint8_t> frame,
                                   DeclaredError declared) {
  switch (static_cast<ReplyAction>(parts.action)) {
    case ReplyAction::success:
      return nullptr;
    case ReplyAction::error:
      if (declared == DeclaredError::text) {
        return std::make_exception_ptr(KernelLibDeclaredError(decodeReplyPayload<std::string>(parts.payload)));
      }
      return std::make_exception_ptr(KernelLibUnexpectedReplyError(
          "An error reply arrived for a call that declares no error; frame bytes: " + hexBytes(frame)));
    case ReplyAction::streamClosed:
      return std::make_exception_ptr(KernelLibStreamClosedError());
    case ReplyAction::failure:
      return std::make_exception_ptr(KernelLibPanicException(decodeReplyPayload<std::string>(parts.payload)));
  }
  // Reached by an action without a case above, such as 7, which gives "Unsupported message
  // (action=7)".
  return std::make_exception_ptr(
      KernelLibUnexpectedReplyError("Unsupported message (action=" + std::to_string(parts.action) + ")"));
}

std::span<const uint8_t> successPayload(std::span<const uint8_t> frame, DeclaredError declared) {
  const ReplyFrameParts parts = splitReplyFrame(frame);
  if (parts.action == static_cast<uint8_t>(ReplyAction::success)) return parts.payload;
  // The pointer is not null here, which rethrow_exception requires: success, the one action that
  // yields null, has already returned.
  std::rethrow_exception(replyFrameError(parts, frame, declared));
}

}  // namespace tovrin::app
