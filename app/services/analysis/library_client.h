// The analysis library's calls the screens make: scans, decisions, regrouping, RAW previews
// and the kept marks. Each raises the library's error (and a state error when the library is
// not loaded) to its awaiter. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/records.h"
#include "services/analysis/scan_events.h"

namespace tovrin::app {

class LibraryClient {
 public:
  virtual ~LibraryClient() = default;
  // Starts scanning `roots`; the events arrive on the returned stream.
  virtual std::unique_ptr<ScanEvents> scanLibrary(std::vector<bridge::ScanRootDto> roots,
                                                  bridge::ScanOptionsDto options) = 0;
  // Stores the photo's mark: "keep", "delete", or none to clear it.
  virtual QCoro::Task<> setDecision(int64_t photoId, std::optional<std::string> decision) = 0;
  // Regroups the stored photos `photoIds` of `roots` under the options' thresholds.
  virtual QCoro::Task<bridge::RegroupResultDto> reclusterPhotos(std::vector<int64_t> photoIds,
                                                                std::vector<bridge::ScanRootDto> roots,
                                                                bridge::ScanOptionsDto options) = 0;
  // The JPEG bytes of a RAW file's embedded preview.
  virtual QCoro::Task<std::vector<uint8_t>> extractRawPreviewBytes(std::string path) = 0;
  // The photos marked keep; resetKeptPhotos clears them all and answers how many.
  virtual QCoro::Task<int64_t> countKeptPhotos() = 0;
  virtual QCoro::Task<int64_t> resetKeptPhotos() = 0;
};

}  // namespace tovrin::app
