// A scan the test drives by hand: it sends progress and done events and ends the stream when
// told, and records whether the screen cancelled it (also by destroying its stream). The
// stream the screen holds and this control share their state, so the test can look after the
// screen has let go of its stream.
//
//   std::shared_ptr<HandDrivenScan> scan = services.libraryFake.lastScan();
//   scan->progress("analyzing", 3, 10);
//   scan->done(summary);
//   EXPECT_FALSE(scan->cancelled());
#pragma once

#include <QString>
#include <exception>
#include <memory>
#include <vector>

#include "bridge/records.h"
#include "services/analysis/scan_events.h"

namespace tovrin::testing {

class HandDrivenScan {
 public:
  HandDrivenScan(std::vector<bridge::ScanRootDto> roots, bridge::ScanOptionsDto options)
      : roots_(std::move(roots)), options_(std::move(options)) {}

  // The stream a fake library client hands the screen.
  static std::unique_ptr<app::ScanEvents> streamOf(std::shared_ptr<HandDrivenScan> scan);

  // Sends a progress event, the done event (which ends the stream) or ends it with `error`
  // and no done event. Nothing happens once the stream is closed.
  void progress(const QString& phase, int64_t current, int64_t total);
  void done(bridge::ScanSummaryDto summary);
  // Sends the done event and leaves the stream open, for an error or end that follows it.
  void sendDone(bridge::ScanSummaryDto summary);
  void fail(std::exception_ptr error);

  bool cancelled() const { return cancelled_; }
  bool closed() const { return closed_; }
  bool listening() const { return static_cast<bool>(onEvent_); }
  const std::vector<bridge::ScanRootDto>& roots() const { return roots_; }
  const bridge::ScanOptionsDto& options() const { return options_; }

 private:
  friend class HandDrivenStream;
  void deliver(const bridge::ScanEventDto& event);
  void end(std::exception_ptr error);

  std::vector<bridge::ScanRootDto> roots_;
  bridge::ScanOptionsDto options_;
  app::ScanEvents::EventHandler onEvent_;
  app::ScanEvents::EndHandler onEnd_;
  std::vector<bridge::ScanEventDto> kept_;  // sent before anyone listened
  bool ended_ = false;                      // the end was sent, maybe before anyone listened
  std::exception_ptr endError_;
  bool closed_ = false;
  bool cancelled_ = false;
};

}  // namespace tovrin::testing
