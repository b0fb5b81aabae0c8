#include "screens/review/debounce_timer.h"

namespace tovrin::app {

QtDebounceTimer::QtDebounceTimer() {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // The call may restart the timer; it runs on a copy.
    auto fire = std::move(fire_);
    if (fire) fire();
  });
}

void QtDebounceTimer::restart(std::chrono::milliseconds delay, std::function<void()> fire) {
  fire_ = std::move(fire);
  timer_.start(delay);
}

void QtDebounceTimer::stop() {
  timer_.stop();
  fire_ = nullptr;
}

}  // namespace tovrin::app
