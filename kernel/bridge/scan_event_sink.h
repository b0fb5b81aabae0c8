// ScanEventSink: where a scan streams its events, the receive port the user
// interface opened for them. Copies share one closer; when the last copy is
// released the stream is closed by posting a frame with only the action
// "stream closed", so the user interface learns the scan ended however it
// ended (done, cancelled or failed).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "bridge/record_codec.h"
#include "bridge/records.h"

namespace tovrin::bridge {

class ScanEventSink {
 public:
  explicit ScanEventSink(int64_t port);

  // Decodes the sink argument: a text holding the port as a decimal number.
  // Anything else aborts the call.
  static ScanEventSink decode(RecordReader& in);

  // Posts the event as a success frame. Returns false when it could not be
  // delivered (no post function, or the port is closed). Thread-safe.
  bool add(const ScanEventDto& event) const;
  // Posts an error frame with `text`: the scan ended for a reason the user can
  // act on, told in place of a summary. Returns false as add does. Thread-safe.
  bool end_with_error(std::string_view text) const;

  int64_t port() const;

 private:
  struct Closer;
  std::shared_ptr<const Closer> closer_;
};

}  // namespace tovrin::bridge
