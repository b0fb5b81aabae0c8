// The seam between `Notifications` and the desktop's notification service, so that tests can
// record what would be shown. The application's implementation speaks
// org.freedesktop.Notifications on the session bus (dbus_notification_server.h).
#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <stdexcept>

namespace tovrin::app {

// A call to the notification service that failed (no reply, an error reply).
class NotificationServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One notice to show.
struct Notice {
  quint32 replacesId = 0;  // the service's id of an earlier notice this one replaces; 0: none
  QString title;
  QString body;
  QStringList actions;  // pairs of action key and label; "default" is a click on the notice
  QVariantMap hints;
};

class NotificationServer : public QObject {
  Q_OBJECT

 public:
  // Whether the service can be reached at all.
  enum class Presence {
    present,  // it answered
    absent,   // nothing serves the name on the bus
  };

  using QObject::QObject;

  // Connects to the bus and listens for the service's action signal. False when there is no
  // bus to connect to. Called once, by `Notifications`; may block briefly. UI thread.
  virtual bool connectToService() = 0;
  // Asks the service who it is. Throws NotificationServerError for any failure but the
  // service's absence.
  virtual QCoro::Task<Presence> presence() = 0;
  // Shows `notice` and completes with the service's id for it. Throws NotificationServerError.
  virtual QCoro::Task<quint32> show(Notice notice) = 0;

 signals:
  // The user chose `actionKey` ("default": clicked the notice) of the notice `id`.
  void actionInvoked(quint32 id, const QString& actionKey);
};

}  // namespace tovrin::app
