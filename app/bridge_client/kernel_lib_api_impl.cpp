/*
 * Turns each API method into a request to the library and a typed result. An asynchronous method
 * goes through call(), which opens a reply port, encodes the arguments, dispatches them under the
 * function's number and leaves the decoding to awaitedReply. A scan uses the same path but also
 * passes the port of its event stream, and reports the call's own failure apart from that stream.
 * The one synchronous method gets its reply frame straight from dispatchSync() and must free it
 * itself. Argument order and result type at each call form the wire contract with the library,
 * which the C++ compiler cannot check.
 */
#include "bridge_client/kernel_lib_api_impl.h"

#include <memory>
#include <string>

#include "bridge/record_codec.h"
#include "bridge_client/awaited_reply.h"
#include "bridge_client/call_reply.h"
#include "bridge_client/kernel_errors.h"
#include "bridge_client/request_buffer.h"
#include "utils/current_stack_trace.h"
#include "utils/uncaught_async_error.h"

namespace tovrin::app {
namespace {

using bridge::RecordCodec;

// The functions whose error reply carries a text of the library's (restoring answers one
// when the user's storage stops it: a full disk, a read-only file system, a refused permission).
DeclaredError declaredErrorOf(bridge::FunctionNumber function) {
  // A function that is not listed gets KernelLibUnexpectedReplyError for an error frame, with the
  // frame's bytes in place of the library's text. trashPhotos falls under this default, unlike
  // trashPhoto; its failures for single photos come inside the outcomes.
  switch (function) {
    case bridge::FunctionNumber::extractRawPreviewBytes:
    case bridge::FunctionNumber::permanentlyDeleteOffDrivePhoto:
    case bridge::FunctionNumber::restoreFromTrash:
    case bridge::FunctionNumber::restoreEntriesFromTrash:
    case bridge::FunctionNumber::trashPhoto:
      return DeclaredError::text;
    default:
      return DeclaredError::none;
  }
}

// Awaits a reply nobody else awaits, handing its error to the uncaught-error hook.
QCoro::Task<void> reportUnawaitedFailure(QCoro::Task<void> reply) {
  try {
    co_await reply;
  } catch (...) {
    // current_exception() must be read inside the handler, as it is null once the handler has
    // ended.
    reportUncaughtAsyncError(std::current_exception());
  }
}

}  // namespace

// Sends one request and returns the pending reply for its port. An error while encoding leaves
// before anything is dispatched, and the local reply and buffer are then destroyed.
template <typename... Args>
PendingReply KernelLibApiImpl::dispatch(bridge::FunctionNumber function, const Args&... arguments) {
  // Made before the dispatch, because the request carries its port number and the answer may come
  // at once from another thread.
  PendingReply reply;
  RequestBuffer request(wire_);
  (RecordCodec::encode(request, arguments), ...);
  // The bytes are passed on only after the fold above has encoded the arguments, left to right and
  // without names or separators added here.
  request.handOver([&](uint8_t* bytes, int32_t capacity, int32_t used) {
    wire_.dispatchPrimary(bridge::wire_number(function), reply.port(), bytes, capacity, used);
  });
  return reply;
}

// Not a coroutine: dispatch() runs to its end before awaitedReply starts, so a missing entry or a
// request too long throws from here and not from the task. The arguments are already encoded by
// then, and the task keeps no reference to them.
template <typename T, typename... Args>
QCoro::Task<T> KernelLibApiImpl::call(bridge::FunctionNumber function, const Args&... arguments) {
  return awaitedReply<T>(dispatch(function, arguments...), declaredErrorOf(function));
}

QCoro::Task<int64_t> KernelLibApiImpl::kernelApiCountKeptPhotos() {
  return call<int64_t>(bridge::FunctionNumber::countKeptPhotos);
}

QCoro::Task<std::vector<uint8_t>> KernelLibApiImpl::kernelApiExtractRawPreviewBytes(const std::string& path) {
  return call<std::vector<uint8_t>>(bridge::FunctionNumber::extractRawPreviewBytes, path);
}

QCoro::Task<std::vector<bridge::TrashEntryDto>> KernelLibApiImpl::kernelApiListTrash() {
  return call<std::vector<bridge::TrashEntryDto>>(bridge::FunctionNumber::listTrash);
}

QCoro::Task<void> KernelLibApiImpl::kernelApiPermanentlyDeleteOffDrivePhoto(const std::string& path) {
  return call<void>(bridge::FunctionNumber::permanentlyDeleteOffDrivePhoto, path);
}

QCoro::Task<bridge::RegroupResultDto> KernelLibApiImpl::kernelApiReclusterPhotos(
    const std::vector<int64_t>& photoIds, const std::vector<bridge::ScanRootDto>& roots,
    const bridge::ScanOptionsDto& options) {
  return call<bridge::RegroupResultDto>(bridge::FunctionNumber::reclusterPhotos, photoIds, roots, options);
}

QCoro::Task<void> KernelLibApiImpl::kernelApiRemoveTrashEntries(const std::vector<std::string>& entryIds) {
  return call<void>(bridge::FunctionNumber::removeTrashEntries, entryIds);
}

QCoro::Task<int64_t> KernelLibApiImpl::kernelApiResetKeptPhotos() {
  return call<int64_t>(bridge::FunctionNumber::resetKeptPhotos);
}

QCoro::Task<bridge::TrashRestoreOutcome> KernelLibApiImpl::kernelApiRestoreFromTrash(const std::string& entryId) {
  return call<bridge::TrashRestoreOutcome>(bridge::FunctionNumber::restoreFromTrash, entryId);
}

QCoro::Task<std::vector<bridge::TrashRestoreEntryOutcomeDto>> KernelLibApiImpl::kernelApiRestoreEntriesFromTrash(
    const std::vector<std::string>& entryIds) {
  return call<std::vector<bridge::TrashRestoreEntryOutcomeDto>>(bridge::FunctionNumber::restoreEntriesFromTrash,
                                                                entryIds);
}

std::unique_ptr<ScanEventStream> KernelLibApiImpl::kernelApiScanLibrary(const std::vector<bridge::ScanRootDto>& roots,
                                                                        const bridge::ScanOptionsDto& options) {
  // The sink's port is open before the library can post to it.
  auto events = std::make_unique<ScanEventStream>();
  // The port number travels as decimal text, the last argument of the request: port 42 is sent as
  // "42".
  const std::string sink = std::to_string(events->port());
  // The task returned here is dropped, and the coroutine goes on without it until the reply comes.
  // An error raised by the dispatch itself is thrown before that coroutine starts, so it reaches
  // the caller and the stream is destroyed.
  reportUnawaitedFailure(call<void>(bridge::FunctionNumber::scanLibrary, roots, options, sink));
  return events;
}

QCoro::Task<void> KernelLibApiImpl::kernelApiSetDecision(int64_t photoId, const std::optional<std::string>& decision) {
  return call<void>(bridge::FunctionNumber::setDecision, photoId, decision);
}

QCoro::Task<void> KernelLibApiImpl::kernelApiSetDecisions(const std::vector<int64_t>& photoIds,
                                                          const std::optional<std::string>& decision) {
  return call<void>(bridge::FunctionNumber::setDecisions, photoIds, decision);
}

// Decodes straight from the library's memory, so the frame must stay allocated until the bool has
// been read out.
bool KernelLibApiImpl::kernelApiSystemTrashAvailable(const std::string& path) {
  const KernelFrame reply = dispatchSync(bridge::FunctionNumber::systemTrashAvailable, path);
  // Freed however the decoding ends.
  struct Release {
    // A reference, so the reply goes back through the same entry table that produced it. The
    // destructor runs after the return value is computed, and also when the length check or the
    // decoding throws.
    KernelLibWire& wire;
    KernelFrame frame;
    ~Release() { wire.freeSyncReply(frame); }
  } release{wire_, reply};
  // Checked before the cast below, which would turn -1 into the largest size_t and let the decoder
  // read far past the frame.
  if (reply.len < 0) {
    throw std::invalid_argument("negative reply length from the library: " + std::to_string(reply.len));
  }
  return decodeCallReply<bool>(std::span<const uint8_t>(reply.ptr, static_cast<size_t>(reply.len)),
                               DeclaredError::none);
}

// Encodes one text, makes the blocking call and returns the raw reply frame, which the caller has
// to free.
KernelFrame KernelLibApiImpl::dispatchSync(bridge::FunctionNumber function, const std::string& argument) {
  try {
    RequestBuffer request(wire_);
    RecordCodec::encode(request, argument);
    return request.handOver([&](uint8_t* bytes, int32_t capacity, int32_t used) {
      return wire_.dispatchSync(bridge::wire_number(function), bytes, capacity, used);
    });
  } catch (const KernelLibReplyError&) {
    // Errors of this family keep their type; this handler must stay ahead of the wider one, which
    // would catch them too.
    throw;
  } catch (const std::exception& error) {
    // Other standard exceptions, such as KernelLibRequestTooLongError or KernelLibLookupError,
    // become a panic whose message joins the original text and a stack trace. An asynchronous call
    // throws those two unchanged.
    throw KernelLibPanicException("EXECUTE_SYNC_ABORT " + std::string(error.what()) + " " + currentStackTrace());
  }
}

QCoro::Task<bridge::TrashedPhotoDto> KernelLibApiImpl::kernelApiTrashPhoto(const std::string& path,
                                                                           bool preferSystemTrash, bool keepIfChanged) {
  return call<bridge::TrashedPhotoDto>(bridge::FunctionNumber::trashPhoto, path, preferSystemTrash, keepIfChanged);
}

QCoro::Task<std::vector<bridge::TrashPhotoOutcomeDto>> KernelLibApiImpl::kernelApiTrashPhotos(
    const std::vector<std::string>& paths, bool preferSystemTrash, bool keepIfChanged) {
  // The flags are sent once and apply to the whole batch, after the list of paths.
  return call<std::vector<bridge::TrashPhotoOutcomeDto>>(bridge::FunctionNumber::trashPhotos, paths, preferSystemTrash,
                                                         keepIfChanged);
}

}  // namespace tovrin::app
