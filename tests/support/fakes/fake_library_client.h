// The analysis library's calls answered from fields the test sets: every scan is a
// HandDrivenScan the test drives, decisions are recorded in order, and the other calls answer
// `regroupResult`, `rawPreview` and `keptPhotos`. `failWith` makes the next awaited call
// throw it instead; `hold` keeps the answers back until released.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/analysis/library_client.h"
#include "support/fakes/answer_hold.h"
#include "support/fakes/hand_driven_scan.h"

namespace tovrin::testing {

class FakeLibraryClient final : public app::LibraryClient {
 public:
  std::unique_ptr<app::ScanEvents> scanLibrary(std::vector<bridge::ScanRootDto> roots,
                                               bridge::ScanOptionsDto options) override {
    if (refuseScans) std::rethrow_exception(refuseScans);
    scans.push_back(std::make_shared<HandDrivenScan>(std::move(roots), std::move(options)));
    return HandDrivenScan::streamOf(scans.back());
  }

  QCoro::Task<> setDecision(int64_t photoId, std::optional<std::string> decision) override {
    QCoro::Task<> answering = answer();
    co_await answering;
    decisions.emplace_back(photoId, std::move(decision));
  }

  QCoro::Task<bridge::RegroupResultDto> reclusterPhotos(std::vector<int64_t> photoIds, std::vector<bridge::ScanRootDto>,
                                                        bridge::ScanOptionsDto) override {
    QCoro::Task<> answering = answer();
    co_await answering;
    regroupedIds = std::move(photoIds);
    const bridge::RegroupResultDto result = regroupResult;
    co_return result;
  }

  QCoro::Task<std::vector<uint8_t>> extractRawPreviewBytes(std::string) override {
    QCoro::Task<> answering = answer();
    co_await answering;
    const std::vector<uint8_t> bytes = rawPreview;
    co_return bytes;
  }

  QCoro::Task<int64_t> countKeptPhotos() override {
    QCoro::Task<> answering = answer();
    co_await answering;
    co_return keptPhotos;
  }

  QCoro::Task<int64_t> resetKeptPhotos() override {
    QCoro::Task<> answering = answer();
    co_await answering;
    const int64_t cleared = std::exchange(keptPhotos, 0);
    co_return cleared;
  }

  // The last scan started; null before the first.
  std::shared_ptr<HandDrivenScan> lastScan() const { return scans.empty() ? nullptr : scans.back(); }

  std::vector<std::shared_ptr<HandDrivenScan>> scans;
  std::vector<std::pair<int64_t, std::optional<std::string>>> decisions;
  std::vector<int64_t> regroupedIds;
  bridge::RegroupResultDto regroupResult;
  std::vector<uint8_t> rawPreview;
  int64_t keptPhotos = 0;
  std::exception_ptr failWith;
  std::exception_ptr refuseScans;  // scanLibrary throws it, as a library that cannot start
  AnswerHold hold;

 private:
  // Waits while held, then throws `failWith` once when set.
  QCoro::Task<> answer() {
    co_await hold.passage();
    if (failWith) std::rethrow_exception(std::exchange(failWith, nullptr));
  }
};

}  // namespace tovrin::testing
