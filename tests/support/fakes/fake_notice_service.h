// Desktop notices recorded in memory; the permission answers `permitted`.
#pragma once

#include <vector>

#include "services/notifications/notice_service.h"

namespace tovrin::testing {

// Calls finish without waiting, and scan notices and reminders are recorded whatever permitted
// holds, so a test can see one sent without permission.
class FakeNoticeService final : public app::NoticeService {
 public:
  QCoro::Task<> scanFinished(qint64 photoCount) override {
    scanNotices.push_back(photoCount);
    co_return;
  }
  QCoro::Task<bool> requestPermission() override {
    ++permissionRequests;
    // An empty permitted counts as refused here, while permissionGranted passes the empty value
    // on; asking leaves permitted as it was.
    co_return permitted.value_or(false);
  }
  QCoro::Task<std::optional<bool>> permissionGranted() override { co_return permitted; }
  QCoro::Task<> scheduleTidyReminder(app::TidyReminderCadence cadence) override {
    scheduled.push_back(cadence);
    co_return;
  }

  std::optional<bool> permitted = true;
  int permissionRequests = 0;
  std::vector<qint64> scanNotices;
  std::vector<app::TidyReminderCadence> scheduled;
};

}  // namespace tovrin::testing
