// The client functions of libtovrin_bridge.so's API, as the screens and
// services call them: each asks KernelLib::instance() for its state first and
// throws KernelLibStateError at once, before any port or buffer exists, when
// the bridge is not initialised; then it forwards to the method of the same
// name of the state's KernelLibApi (kernel_lib_api.h says what each returns
// and raises). The user-interface thread only.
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

QCoro::Task<int64_t> countKeptPhotos();
QCoro::Task<std::vector<uint8_t>> extractRawPreviewBytes(const std::string& path);
QCoro::Task<std::vector<bridge::TrashEntryDto>> listTrash();
QCoro::Task<void> permanentlyDeleteOffDrivePhoto(const std::string& path);
QCoro::Task<bridge::RegroupResultDto> reclusterPhotos(const std::vector<int64_t>& photoIds,
                                                      const std::vector<bridge::ScanRootDto>& roots,
                                                      const bridge::ScanOptionsDto& options);
QCoro::Task<void> removeTrashEntries(const std::vector<std::string>& entryIds);
QCoro::Task<int64_t> resetKeptPhotos();
QCoro::Task<bridge::TrashRestoreOutcome> restoreFromTrash(const std::string& entryId);
QCoro::Task<std::vector<bridge::TrashRestoreEntryOutcomeDto>> restoreEntriesFromTrash(
    const std::vector<std::string>& entryIds);
std::unique_ptr<ScanEventStream> scanLibrary(const std::vector<bridge::ScanRootDto>& roots,
                                             const bridge::ScanOptionsDto& options);
QCoro::Task<void> setDecision(int64_t photoId, const std::optional<std::string>& decision);
QCoro::Task<void> setDecisions(const std::vector<int64_t>& photoIds, const std::optional<std::string>& decision);
bool systemTrashAvailable(const std::string& path);
QCoro::Task<bridge::TrashedPhotoDto> trashPhoto(const std::string& path, bool preferSystemTrash, bool keepIfChanged);
QCoro::Task<std::vector<bridge::TrashPhotoOutcomeDto>> trashPhotos(const std::vector<std::string>& paths,
                                                                   bool preferSystemTrash, bool keepIfChanged);

}  // namespace tovrin::app
