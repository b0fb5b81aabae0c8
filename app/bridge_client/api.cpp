/*
 * Forwards each client function to the KernelLibApi held by the process's bridge, reached through
 * the helper api(). The functions return the task they are given instead of awaiting it, so the
 * state lookup and the method's own synchronous part both run before the caller holds a task. With
 * KernelLibApiImpl that part encodes the arguments and dispatches the request, so the referenced
 * arguments need to live only until the function returns.
 */
#include "bridge_client/api.h"

#include "bridge_client/kernel_lib.h"

namespace tovrin::app {
namespace {

// Throws the not-initialised error synchronously: none of these functions is a coroutine.
KernelLibApi& api() { return *KernelLib::instance().state().api; }

}  // namespace

QCoro::Task<int64_t> countKeptPhotos() { return api().kernelApiCountKeptPhotos(); }

QCoro::Task<std::vector<uint8_t>> extractRawPreviewBytes(const std::string& path) {
  return api().kernelApiExtractRawPreviewBytes(path);
}

QCoro::Task<std::vector<bridge::TrashEntryDto>> listTrash() { return api().kernelApiListTrash(); }

QCoro::Task<void> permanentlyDeleteOffDrivePhoto(const std::string& path) {
  return api().kernelApiPermanentlyDeleteOffDrivePhoto(path);
}

// The three arguments keep this order down to the encoder, which writes them one after another.
QCoro::Task<bridge::RegroupResultDto> reclusterPhotos(const std::vector<int64_t>& photoIds,
                                                      const std::vector<bridge::ScanRootDto>& roots,
                                                      const bridge::ScanOptionsDto& options) {
  return api().kernelApiReclusterPhotos(photoIds, roots, options);
}

QCoro::Task<void> removeTrashEntries(const std::vector<std::string>& entryIds) {
  return api().kernelApiRemoveTrashEntries(entryIds);
}

QCoro::Task<int64_t> resetKeptPhotos() { return api().kernelApiResetKeptPhotos(); }

QCoro::Task<bridge::TrashRestoreOutcome> restoreFromTrash(const std::string& entryId) {
  return api().kernelApiRestoreFromTrash(entryId);
}

QCoro::Task<std::vector<bridge::TrashRestoreEntryOutcomeDto>> restoreEntriesFromTrash(
    const std::vector<std::string>& entryIds) {
  return api().kernelApiRestoreEntriesFromTrash(entryIds);
}

// Returns a stream and not a task: a failed state lookup or dispatch throws here, while a later
// failure reply never reaches this caller.
std::unique_ptr<ScanEventStream> scanLibrary(const std::vector<bridge::ScanRootDto>& roots,
                                             const bridge::ScanOptionsDto& options) {
  return api().kernelApiScanLibrary(roots, options);
}

QCoro::Task<void> setDecision(int64_t photoId, const std::optional<std::string>& decision) {
  return api().kernelApiSetDecision(photoId, decision);
}

QCoro::Task<void> setDecisions(const std::vector<int64_t>& photoIds, const std::optional<std::string>& decision) {
  return api().kernelApiSetDecisions(photoIds, decision);
}

// Blocks the user-interface thread until the library answers, unlike the functions that return a
// task.
bool systemTrashAvailable(const std::string& path) { return api().kernelApiSystemTrashAvailable(path); }

// The two flags are neighbours of the same type, so swapping them compiles without complaint and
// changes what happens to the file.
QCoro::Task<bridge::TrashedPhotoDto> trashPhoto(const std::string& path, bool preferSystemTrash, bool keepIfChanged) {
  return api().kernelApiTrashPhoto(path, preferSystemTrash, keepIfChanged);
}

QCoro::Task<std::vector<bridge::TrashPhotoOutcomeDto>> trashPhotos(const std::vector<std::string>& paths,
                                                                   bool preferSystemTrash, bool keepIfChanged) {
  return api().kernelApiTrashPhotos(paths, preferSystemTrash, keepIfChanged);
}

}  // namespace tovrin::app
