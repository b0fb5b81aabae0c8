/*
 * Sends a scan's events as reply frames to one port, which all copies of a sink reach through a
 * shared Closer; its destructor posts the closing frame.
 */
#include "bridge/scan_event_sink.h"

#include <charconv>

#include "bridge/frame_post.h"
#include "bridge/internal_failure.h"
#include "bridge/reply_frame.h"

namespace tovrin::bridge {

struct ScanEventSink::Closer {
  int64_t port;

  explicit Closer(int64_t port) : port(port) {}
  // A copied Closer would post the closing frame a second time, the first while the scan may still
  // be sending.
  Closer(const Closer&) = delete;
  Closer& operator=(const Closer&) = delete;
  ~Closer() { post_frame(port, action_frame(ReplyAction::streamClosed)); }
};

ScanEventSink::ScanEventSink(int64_t port) : closer_(std::make_shared<const Closer>(port)) {}

ScanEventSink ScanEventSink::decode(RecordReader& in) {
  const std::string text = in.get_text();
  int64_t port = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, port);
  // Comparing `stop` with `end` rejects trailing characters such as "12x"; a number too large for
  // int64_t sets `error`.
  if (text.empty() || error != std::errc() || stop != end) {
    abort_call("scan event sink is not a decimal port number: \"" + text + "\"");
  }
  return ScanEventSink(port);
}

bool ScanEventSink::add(const ScanEventDto& event) const { return post_frame(closer_->port, success_frame(event)); }

// The stream stays open after this frame; the closing frame still follows when the last copy goes.
bool ScanEventSink::end_with_error(std::string_view text) const {
  return post_frame(closer_->port, text_frame(ReplyAction::error, text));
}

int64_t ScanEventSink::port() const { return closer_->port; }

}  // namespace tovrin::bridge
