#include "startup/repeating_timer.h"

namespace tovrin::app {

void QtRepeatingTimer::start(std::chrono::seconds period, std::function<void()> tick) {
  QObject::disconnect(connection_);
  connection_ = QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
  // A day does not fit the precise timer's millisecond count on every platform; coarse is
  // ample for a daily purge.
  timer_.setTimerType(Qt::VeryCoarseTimer);
  timer_.start(period);
}

}  // namespace tovrin::app
