/*
 * Implements the library client by forwarding to the free functions of the same names in the app
 * namespace. A scan's stream is wrapped in an object that owns it; the other calls hand on the
 * task's result or its error. The rest of the program gets only the interface, through the factory
 * function at the end.
 */
#include "bridge_client/api.h"
#include "bridge_client/scan_event_stream.h"
#include "services/real_services.h"

namespace tovrin::app {
namespace {

class RealScanEvents final : public ScanEvents {
 public:
  explicit RealScanEvents(std::unique_ptr<ScanEventStream> stream) : stream_(std::move(stream)) {}

  void listen(EventHandler onEvent, EndHandler onEnd) override {
    stream_->listen(std::move(onEvent), std::move(onEnd));
  }
  void cancel() override { stream_->cancel(); }
  bool isClosed() const override { return stream_->isClosed(); }

 private:
  // Held by this object alone, so destroying the wrapper destroys the stream too.
  std::unique_ptr<ScanEventStream> stream_;
};

// The api.h calls take their arguments by reference; each forwarding coroutine keeps its own
// copies alive in its frame until the call completes.
class RealLibraryClient final : public LibraryClient {
 public:
  std::unique_ptr<ScanEvents> scanLibrary(std::vector<bridge::ScanRootDto> roots,
                                          bridge::ScanOptionsDto options) override {
    // The app:: qualifier is needed in these methods: an unqualified name would find the member
    // itself and call it again.
    return std::make_unique<RealScanEvents>(app::scanLibrary(roots, options));
  }

  QCoro::Task<> setDecision(int64_t photoId, std::optional<std::string> decision) override {
    QCoro::Task<> setting = app::setDecision(photoId, decision);
    co_await setting;
  }

  QCoro::Task<bridge::RegroupResultDto> reclusterPhotos(std::vector<int64_t> photoIds,
                                                        std::vector<bridge::ScanRootDto> roots,
                                                        bridge::ScanOptionsDto options) override {
    QCoro::Task<bridge::RegroupResultDto> regrouping = app::reclusterPhotos(photoIds, roots, options);
    bridge::RegroupResultDto result = co_await regrouping;
    co_return result;
  }

  QCoro::Task<std::vector<uint8_t>> extractRawPreviewBytes(std::string path) override {
    QCoro::Task<std::vector<uint8_t>> extracting = app::extractRawPreviewBytes(path);
    std::vector<uint8_t> bytes = co_await extracting;
    co_return bytes;
  }

  // There are no arguments to keep alive here, so the task is returned as it is, without a
  // coroutine around it.
  QCoro::Task<int64_t> countKeptPhotos() override { return app::countKeptPhotos(); }
  QCoro::Task<int64_t> resetKeptPhotos() override { return app::resetKeptPhotos(); }
};

}  // namespace

std::unique_ptr<LibraryClient> makeRealLibraryClient() { return std::make_unique<RealLibraryClient>(); }

}  // namespace tovrin::app
