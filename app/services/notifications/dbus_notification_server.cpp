/*
 * Talks to the desktop's notification service with asynchronous D-Bus calls and passes its action
 * signal on as a Qt signal. connectToService must succeed first, as it stores the connection that
 * presence and show use; until then both throw. Error replies become NotificationServerError,
 * except that presence reports a missing service as a normal answer.
 */
#include "services/notifications/dbus_notification_server.h"

#include <qcoro/qcorodbuspendingcall.h>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>

namespace tovrin::app {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kApplicationName = QStringLiteral("Tovrin");
constexpr qint32 kServiceDefaultExpiry = -1;

// The second case is compared by name because QDBusError has no type value for it.
bool isAbsence(const QDBusError& error) {
  return error.type() == QDBusError::ServiceUnknown ||
         error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

NotificationServerError callError(const QString& method, const QDBusError& error) {
  return NotificationServerError(
      (method + QStringLiteral(": ") + error.name() + QStringLiteral(": ") + error.message()).toStdString());
}

}  // namespace

bool DBusNotificationServer::connectToService() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  // The slot is given as text, so its name and parameter types must match the declaration; a
  // mismatch shows up at run time, not when compiling.
  bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
              SLOT(onActionInvoked(quint32, QString)));
  bus_ = bus;
  return true;
}

QCoro::Task<NotificationServer::Presence> DBusNotificationServer::presence() {
  if (!bus_) throw NotificationServerError("not connected to the session bus");
  const QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetServerInformation"));
  QDBusPendingCall pending = bus_->asyncCall(call);
  const QDBusMessage reply = co_await pending;
  if (reply.type() != QDBusMessage::ErrorMessage) co_return Presence::present;
  const QDBusError error(reply);
  if (isAbsence(error)) co_return Presence::absent;
  throw callError(QStringLiteral("GetServerInformation"), error);
}

QCoro::Task<quint32> DBusNotificationServer::show(Notice notice) {
  if (!bus_) throw NotificationServerError("not connected to the session bus");
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // Order and integer types here make up the D-Bus signature of Notify: the replaced id must stay
  // unsigned and the expiry signed, both 32 bits wide.
  call << kApplicationName << notice.replacesId << QString() << notice.title << notice.body << notice.actions
       << notice.hints << kServiceDefaultExpiry;
  QDBusPendingCall pending = bus_->asyncCall(call);
  const QDBusMessage reply = co_await pending;
  if (reply.type() == QDBusMessage::ErrorMessage) throw callError(QStringLiteral("Notify"), QDBusError(reply));
  const QList<QVariant> arguments = reply.arguments();
  // Without this check toUInt() could turn a malformed reply into 0, which as a replacesId means
  // that nothing is replaced.
  if (arguments.isEmpty() || arguments.first().typeId() != QMetaType::UInt) {
    throw NotificationServerError("Notify: the reply holds no notification id");
  }
  co_return arguments.first().toUInt();
}

void DBusNotificationServer::onActionInvoked(quint32 id, const QString& actionKey) {
  emit actionInvoked(id, actionKey);
}

}  // namespace tovrin::app
