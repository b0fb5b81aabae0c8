// The desktop's notification service, org.freedesktop.Notifications on the session bus.
#pragma once

#include <QDBusConnection>
#include <optional>

#include "services/notifications/notification_server.h"

namespace tovrin::app {

class DBusNotificationServer final : public NotificationServer {
  Q_OBJECT

 public:
  using NotificationServer::NotificationServer;

  bool connectToService() override;
  // GetServerInformation: present when it answers, absent when the bus says no one owns or can
  // start the name.
  QCoro::Task<Presence> presence() override;
  // Notify, as the application "Tovrin", with the service's default expiry.
  QCoro::Task<quint32> show(Notice notice) override;

 private slots:
  void onActionInvoked(quint32 id, const QString& actionKey);

 private:
  std::optional<QDBusConnection> bus_;  // set by connectToService
};

}  // namespace tovrin::app
