// A long loop on the UI thread handed out in slices: once a slice has run its length, the
// loop awaits nextSlice(), which lets the event loop paint, take input and fire timers before
// the loop goes on. UI thread only.
//
//   UiTimeSlice slice;
//   for (const Item& item : items) {
//     if (slice.over()) {
//       QCoro::Task<> turn = slice.nextSlice();
//       co_await turn;
//     }
//     ...
//   }
#pragma once

#include <qcoro/qcorotask.h>
#include <QElapsedTimer>
#include <chrono>

namespace tovrin::app {

class UiTimeSlice {
 public:
  // Half a frame of the shortest stall the user notices.
  static constexpr std::chrono::milliseconds kDefaultLength{8};

  explicit UiTimeSlice(std::chrono::milliseconds length = kDefaultLength);

  bool over() const;
  // Completes after one turn of the event loop; the next slice starts then.
  QCoro::Task<> nextSlice();

 private:
  std::chrono::milliseconds length_;
  QElapsedTimer running_;
};

}  // namespace tovrin::app
