// KernelLibApiImpl: the API functions called through libtovrin_bridge.so's
// entries (KernelLibWire).
//
// An asynchronous call opens a call port (PendingReply), writes its arguments
// in wire order into a RequestBuffer and hands the buffer with the function's
// number and the port to kernel_dispatch_primary, all before it returns; only
// the reply is awaited. The synchronous call kernelApiSystemTrashAvailable
// goes through kernel_dispatch_sync and always frees the reply; an error of
// the dispatch step that is not a reply error (a missing entry, a request too
// long) becomes KernelLibPanicException("EXECUTE_SYNC_ABORT <text> <stack>").
// The user-interface thread only.
#pragma once

#include "bridge/function_numbers.h"
#include "bridge_client/kernel_lib_api.h"
#include "bridge_client/kernel_lib_wire.h"
#include "bridge_client/pending_reply.h"

namespace tovrin::app {

class KernelLibApiImpl : public KernelLibApi {
 public:
  // `wire` must outlive this object.
  explicit KernelLibApiImpl(KernelLibWire& wire) : wire_(wire) {}

  QCoro::Task<int64_t> kernelApiCountKeptPhotos() override;
  QCoro::Task<std::vector<uint8_t>> kernelApiExtractRawPreviewBytes(const std::string& path) override;
  QCoro::Task<std::vector<bridge::TrashEntryDto>> kernelApiListTrash() override;
  QCoro::Task<void> kernelApiPermanentlyDeleteOffDrivePhoto(const std::string& path) override;
  QCoro::Task<bridge::RegroupResultDto> kernelApiReclusterPhotos(const std::vector<int64_t>& photoIds,
                                                                 const std::vector<bridge::ScanRootDto>& roots,
                                                                 const bridge::ScanOptionsDto& options) override;
  QCoro::Task<void> kernelApiRemoveTrashEntries(const std::vector<std::string>& entryIds) override;
  QCoro::Task<int64_t> kernelApiResetKeptPhotos() override;
  QCoro::Task<bridge::TrashRestoreOutcome> kernelApiRestoreFromTrash(const std::string& entryId) override;
  QCoro::Task<std::vector<bridge::TrashRestoreEntryOutcomeDto>> kernelApiRestoreEntriesFromTrash(
      const std::vector<std::string>& entryIds) override;
  std::unique_ptr<ScanEventStream> kernelApiScanLibrary(const std::vector<bridge::ScanRootDto>& roots,
                                                        const bridge::ScanOptionsDto& options) override;
  QCoro::Task<void> kernelApiSetDecision(int64_t photoId, const std::optional<std::string>& decision) override;
  QCoro::Task<void> kernelApiSetDecisions(const std::vector<int64_t>& photoIds,
                                          const std::optional<std::string>& decision) override;
  bool kernelApiSystemTrashAvailable(const std::string& path) override;
  QCoro::Task<bridge::TrashedPhotoDto> kernelApiTrashPhoto(const std::string& path, bool preferSystemTrash,
                                                           bool keepIfChanged) override;
  QCoro::Task<std::vector<bridge::TrashPhotoOutcomeDto>> kernelApiTrashPhotos(const std::vector<std::string>& paths,
                                                                              bool preferSystemTrash,
                                                                              bool keepIfChanged) override;

 private:
  // Encodes `arguments` and dispatches `function` with a new reply port.
  template <typename... Args>
  PendingReply dispatch(bridge::FunctionNumber function, const Args&... arguments);

  // dispatch(), then a task that completes with the decoded reply.
  template <typename T, typename... Args>
  QCoro::Task<T> call(bridge::FunctionNumber function, const Args&... arguments);

  // The call step of the synchronous call: encodes `argument`, runs
  // kernel_dispatch_sync and returns its reply, which the caller frees.
  KernelFrame dispatchSync(bridge::FunctionNumber function, const std::string& argument);

  KernelLibWire& wire_;
};

}  // namespace tovrin::app
