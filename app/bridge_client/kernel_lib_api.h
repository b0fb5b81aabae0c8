// KernelLibApi: one method per function of libtovrin_bridge.so's API, named
// kernelApi + the function's name. The bridge's implementation is
// KernelLibApiImpl; tests of the screens and services give their own.
//
// Asynchronous results are QCoro tasks, each completed by its own call's
// reply, in whatever order the replies come; any number may be pending. There
// is no time-out and no retry. Errors of a reply (kernel_errors.h): a failure
// inside the library is KernelLibPanicException; the three calls that declare
// an error (extractRawPreviewBytes, permanentlyDeleteOffDrivePhoto,
// trashPhoto) raise KernelLibDeclaredError whose what() is exactly the
// library's text. Errors found before the call is dispatched (a missing entry,
// a request too long) are raised by the method itself, synchronously.
// The user-interface thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/records.h"
#include "bridge_client/scan_event_stream.h"

namespace tovrin::app {

class KernelLibApi {
 public:
  virtual ~KernelLibApi() = default;

  // Photos whose decision is "keep".
  virtual QCoro::Task<int64_t> kernelApiCountKeptPhotos() = 0;
  // The JPEG preview embedded in the RAW file at `path`.
  virtual QCoro::Task<std::vector<uint8_t>> kernelApiExtractRawPreviewBytes(const std::string& path) = 0;
  virtual QCoro::Task<std::vector<bridge::TrashEntryDto>> kernelApiListTrash() = 0;
  virtual QCoro::Task<void> kernelApiPermanentlyDeleteOffDrivePhoto(const std::string& path) = 0;
  virtual QCoro::Task<bridge::RegroupResultDto> kernelApiReclusterPhotos(const std::vector<int64_t>& photoIds,
                                                                         const std::vector<bridge::ScanRootDto>& roots,
                                                                         const bridge::ScanOptionsDto& options) = 0;
  virtual QCoro::Task<void> kernelApiRemoveTrashEntries(const std::vector<std::string>& entryIds) = 0;
  // Clears every "keep" decision; the number cleared.
  virtual QCoro::Task<int64_t> kernelApiResetKeptPhotos() = 0;
  virtual QCoro::Task<bridge::TrashRestoreOutcome> kernelApiRestoreFromTrash(const std::string& entryId) = 0;
  // kernelApiRestoreFromTrash for each id as one batch of the trash (one manifest write): one
  // outcome per id, in order, each how its restore ended or its failure's text.
  virtual QCoro::Task<std::vector<bridge::TrashRestoreEntryOutcomeDto>> kernelApiRestoreEntriesFromTrash(
      const std::vector<std::string>& entryIds) = 0;
  // Starts a scan and returns its event stream at once (scan_event_stream.h).
  // The call's own reply is awaited by nobody: a failure reply goes to
  // reportUncaughtAsyncError (utils/uncaught_async_error.h), while the
  // stream ends without a done event.
  virtual std::unique_ptr<ScanEventStream> kernelApiScanLibrary(const std::vector<bridge::ScanRootDto>& roots,
                                                                const bridge::ScanOptionsDto& options) = 0;
  // `decision`: "keep", "delete" or none.
  virtual QCoro::Task<void> kernelApiSetDecision(int64_t photoId, const std::optional<std::string>& decision) = 0;
  // kernelApiSetDecision for every id, stored in one transaction.
  virtual QCoro::Task<void> kernelApiSetDecisions(const std::vector<int64_t>& photoIds,
                                                  const std::optional<std::string>& decision) = 0;
  // Whether the system Trash takes files from the volume of `path`. Blocks
  // the calling thread until the library answers.
  virtual bool kernelApiSystemTrashAvailable(const std::string& path) = 0;
  // Moves the photo to the system Trash (when `preferSystemTrash` and the
  // volume allows) or to the application trash; with `keepIfChanged`, a file
  // that is no longer the one the index analysed stays in place instead
  // (the answer's changedSinceScan).
  virtual QCoro::Task<bridge::TrashedPhotoDto> kernelApiTrashPhoto(const std::string& path, bool preferSystemTrash,
                                                                   bool keepIfChanged) = 0;
  // kernelApiTrashPhoto for each path as one batch of the trash (its disk flushes shared): one
  // outcome per path, in order, each the photo's answer or its failure's text.
  virtual QCoro::Task<std::vector<bridge::TrashPhotoOutcomeDto>> kernelApiTrashPhotos(
      const std::vector<std::string>& paths, bool preferSystemTrash, bool keepIfChanged) = 0;
};

}  // namespace tovrin::app
