// Follows the desktop's appearance settings through the XDG desktop portal
// (org.freedesktop.portal.Settings on the session bus): "org.freedesktop.appearance"
// "color-scheme" and "org.gnome.desktop.interface" "enable-animations", read once and then
// kept current from the portal's SettingChanged signal. Qt 6.4 reports neither.
//
//   auto* portal = new DesktopSettingsPortal(DesktopAppearance::instance(), QDBusConnection::sessionBus(), app);
//   co_await portal->load();
//
// Without a session bus or a portal, or for a setting the portal does not know, the target
// keeps its value (no preference, animations on). Nothing here blocks: every call is awaited.
#pragma once

#include <qcoro/qcorotask.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include "theme/desktop_appearance.h"

namespace tovrin::app {

class DesktopSettingsPortal final : public QObject {
  Q_OBJECT

 public:
  // `target` must outlive this object. UI thread only.
  DesktopSettingsPortal(DesktopAppearance& target, QDBusConnection bus, QObject* parent = nullptr);

  // Subscribes to changes, then reads both settings into the target. Never throws.
  QCoro::Task<> load();

  // Starts the process's one reader on the session bus, feeding DesktopAppearance::instance();
  // later calls return the same task's work at once. Start-up awaits it before the first window.
  static QCoro::Task<> followDesktop();

 private slots:
  // SettingChanged (namespace, key, value).
  void onSettingChanged(const QDBusMessage& change);

 private:
  QCoro::Task<> readInto(QString group, QString key);
  void apply(const QString& group, const QString& key, const QVariant& value);

  DesktopAppearance& target_;
  QDBusConnection bus_;
};

}  // namespace tovrin::app
