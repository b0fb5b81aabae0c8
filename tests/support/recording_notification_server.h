// A NotificationServer (services/notifications/notification_server.h) that records the notices it is asked
// to show and answers as a test sets it up.
#pragma once

#include <QList>

#include "services/notifications/notification_server.h"

namespace tovrin::testing {

class RecordingNotificationServer final : public app::NotificationServer {
 public:
  bool busAvailable = true;
  // The answer of `presence`; nullopt: the query fails.
  std::optional<Presence> presenceAnswer = Presence::present;
  bool showFails = false;

  QList<app::Notice> shown;  // in order
  int connections = 0;
  int presenceQueries = 0;

  bool connectToService() override {
    ++connections;
    return busAvailable;
  }
  QCoro::Task<Presence> presence() override {
    ++presenceQueries;
    if (!presenceAnswer) throw app::NotificationServerError("the service did not reply");
    co_return *presenceAnswer;
  }
  // Ids count from 1; a notice that replaces another keeps its id.
  QCoro::Task<quint32> show(app::Notice notice) override {
    if (showFails) throw app::NotificationServerError("Notify failed");
    const quint32 id = notice.replacesId != 0 ? notice.replacesId : ++lastId_;
    shown.append(std::move(notice));
    co_return id;
  }
  void invoke(quint32 id, const QString& actionKey) { emit actionInvoked(id, actionKey); }

 private:
  quint32 lastId_ = 0;
};

}  // namespace tovrin::testing
