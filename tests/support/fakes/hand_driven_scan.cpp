/*
 * Connects the test's control to the stream the screen holds, both working on one shared scan
 * object. Events go straight to the listener, or are kept until listen() replays them, followed by
 * an end that was already sent. Closing happens once, by a delivered end or by a cancel, and
 * nothing is delivered after it.
 */
#include "support/fakes/hand_driven_scan.h"

namespace tovrin::testing {

// The screen's side: destroying it cancels the scan, as the real stream does.
class HandDrivenStream final : public app::ScanEvents {
 public:
  explicit HandDrivenStream(std::shared_ptr<HandDrivenScan> scan) : scan_(std::move(scan)) {}
  ~HandDrivenStream() override { cancel(); }

  void listen(EventHandler onEvent, EndHandler onEnd) override {
    scan_->onEvent_ = std::move(onEvent);
    scan_->onEnd_ = std::move(onEnd);
    // The listener may destroy this stream while being handed what was kept.
    const std::shared_ptr<HandDrivenScan> scan = scan_;
    const std::vector<bridge::ScanEventDto> kept = std::exchange(scan->kept_, {});
    for (const bridge::ScanEventDto& event : kept) {
      // Checked for each event, because the handler before it may have cancelled.
      if (scan->closed_ || !scan->onEvent_) return;
      const auto onEvent = scan->onEvent_;
      onEvent(event);
    }
    if (scan->ended_ && !scan->closed_) scan->end(scan->endError_);
  }

  void cancel() override {
    // Destroying the stream after a delivered end stops here, so a finished scan isn't recorded as
    // cancelled.
    if (scan_->closed_) return;
    scan_->closed_ = true;
    scan_->cancelled_ = true;
    scan_->onEvent_ = nullptr;
    scan_->onEnd_ = nullptr;
  }

  bool isClosed() const override { return scan_->closed_; }

 private:
  std::shared_ptr<HandDrivenScan> scan_;
};

std::unique_ptr<app::ScanEvents> HandDrivenScan::streamOf(std::shared_ptr<HandDrivenScan> scan) {
  return std::make_unique<HandDrivenStream>(std::move(scan));
}

void HandDrivenScan::progress(const QString& phase, int64_t current, int64_t total) {
  deliver(bridge::ScanProgressDto{phase.toStdString(), current, total});
}

void HandDrivenScan::done(bridge::ScanSummaryDto summary) {
  sendDone(std::move(summary));
  // If the handler cancels on the done event, this finds the stream closed and the end handler
  // isn't called.
  end(nullptr);
}

void HandDrivenScan::sendDone(bridge::ScanSummaryDto summary) { deliver(bridge::ScanDoneDto{std::move(summary)}); }

void HandDrivenScan::fail(std::exception_ptr error) { end(std::move(error)); }

void HandDrivenScan::deliver(const bridge::ScanEventDto& event) {
  if (closed_ || ended_) return;
  if (!onEvent_) {
    kept_.push_back(event);
    return;
  }
  const auto onEvent = onEvent_;  // the handler may cancel, which clears it
  onEvent(event);
}

void HandDrivenScan::end(std::exception_ptr error) {
  if (closed_) return;
  ended_ = true;
  endError_ = error;
  // With no listener the end is only remembered: later events are dropped, but closed() stays
  // false until listen() delivers it.
  if (!onEnd_) return;
  // Closed before the handler runs, so a handler that destroys the stream doesn't count as
  // cancelling.
  closed_ = true;
  const auto onEnd = std::exchange(onEnd_, nullptr);
  onEvent_ = nullptr;
  onEnd(error);
}

}  // namespace tovrin::testing
