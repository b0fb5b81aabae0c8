/*
 * Adapts the NoticeService interface to the process's Notifications object by plain forwarding.
 * The object is looked up inside each call, so making the service does not yet create it.
 */
#include "services/notifications/notifications.h"
#include "services/real_services.h"
#include "utils/current_localizations.h"

namespace tovrin::app {
namespace {

class RealNoticeService final : public NoticeService {
 public:
  QCoro::Task<> scanFinished(qint64 photoCount) override {
    // The catalogue is fetched at the moment of the call, so the notice keeps these texts even if
    // the language changes while it waits.
    return Notifications::instance().scanFinished(photoCount, currentLocalizations().catalogue());
  }

  QCoro::Task<bool> requestPermission() override { return Notifications::instance().requestPermission(); }
  QCoro::Task<std::optional<bool>> permissionGranted() override {
    return Notifications::instance().permissionGranted();
  }

  QCoro::Task<> scheduleTidyReminder(TidyReminderCadence cadence) override {
    return Notifications::instance().scheduleTidyReminder(cadence);
  }
};

}  // namespace

std::unique_ptr<NoticeService> makeRealNoticeService() { return std::make_unique<RealNoticeService>(); }

}  // namespace tovrin::app
