/*
 * Builds an ordered list of programs that open notification settings, with those of the running
 * desktop first, and starts them in turn until one succeeds.
 */
#include "services/notifications/permission_settings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tovrin::app {

namespace {

struct SettingsCommand {
  QString program;
  QStringList arguments;
};

// The commands are alternatives, tried in list order; the desktop name is matched without regard
// to case.
struct DesktopSettings {
  QString desktop;  // as XDG_CURRENT_DESKTOP names it
  QList<SettingsCommand> commands;
};

// Every desktop's notification settings, in the order they are tried when the current
// desktop's do not start.
QList<DesktopSettings> knownDesktopSettings() {
  const QStringList kcm{QStringLiteral("kcm_notifications")};
  return {
      {QStringLiteral("GNOME"), {{QStringLiteral("gnome-control-center"), {QStringLiteral("notifications")}}}},
      {QStringLiteral("KDE"), {{QStringLiteral("systemsettings"), kcm}, {QStringLiteral("systemsettings5"), kcm}}},
      {QStringLiteral("XFCE"), {{QStringLiteral("xfce4-notifyd-config"), {}}}},
      {QStringLiteral("X-Cinnamon"), {{QStringLiteral("cinnamon-settings"), {QStringLiteral("notifications")}}}},
  };
}

// The known notification settings, the current desktop's first.
QList<SettingsCommand> notificationSettingsCommands(const platform::Environment& environment) {
  // The variable can name several desktops separated by colons: "ubuntu:GNOME" splits into two
  // names, and the second puts the GNOME command first. When it is unset nothing matches, and the
  // order of the table stands.
  const QStringList current =
      environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).value_or(QString()).split(QLatin1Char(':'));
  QList<SettingsCommand> first;
  QList<SettingsCommand> others;
  for (const DesktopSettings& settings : knownDesktopSettings()) {
    (current.contains(settings.desktop, Qt::CaseInsensitive) ? first : others) << settings.commands;
  }
  return first + others;
}

}  // namespace

bool PermissionSettings::openNotificationSettings(const platform::Environment& environment,
                                                  platform::ProcessRunner& runner) {
  for (const SettingsCommand& command : notificationSettingsCommands(environment)) {
    // True means that the process started, not that its window appeared; a program that fails to
    // start just leads to the next.
    if (runner.startDetached(command.program, command.arguments)) return true;
  }
  return false;
}

}  // namespace tovrin::app
