// A Clock (platform/clock.h) that shows the time a test sets and moves only when told.
#pragma once

#include <QDateTime>

#include "platform/clock.h"

namespace tovrin::testing {

class ManualClock final : public platform::Clock {
 public:
  explicit ManualClock(QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)) : now_(std::move(now)) {}

  QDateTime now() const override { return now_; }
  void set(QDateTime now) { now_ = std::move(now); }
  void advanceSeconds(qint64 seconds) { now_ = now_.addSecs(seconds); }

 private:
  QDateTime now_;
};

}  // namespace tovrin::testing
