#include "utils/ui_time_slice.h"

#include <qcoro/qcorotimer.h>

namespace tovrin::app {

UiTimeSlice::UiTimeSlice(std::chrono::milliseconds length) : length_(length) { running_.start(); }

bool UiTimeSlice::over() const { return running_.elapsed() >= length_.count(); }

QCoro::Task<> UiTimeSlice::nextSlice() {
  // A zero timer fires after the events already waiting, paints included.
  QCoro::Task<> turn = QCoro::sleepFor(std::chrono::milliseconds(0));
  co_await turn;
  running_.restart();
}

}  // namespace tovrin::app
