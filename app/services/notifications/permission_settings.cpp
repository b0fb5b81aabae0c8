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

bool isKdeDesktop(const platform::Environment& environment) {
  const QStringList desktops =
      environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).value_or(QString()).split(QLatin1Char(':'));
  return desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
}

// The known notification settings, the current desktop's first.
QList<SettingsCommand> notificationSettingsCommands(const platform::Environment& environment) {
  const SettingsCommand gnome{QStringLiteral("gnome-control-center"), {QStringLiteral("notifications")}};
  const SettingsCommand kde{QStringLiteral("systemsettings"), {QStringLiteral("kcm_notifications")}};
  if (isKdeDesktop(environment)) return {kde, gnome};
  return {gnome, kde};
}

}  // namespace

bool PermissionSettings::openNotificationSettings(const platform::Environment& environment,
                                                  platform::ProcessRunner& runner) {
  for (const SettingsCommand& command : notificationSettingsCommands(environment)) {
    if (runner.startDetached(command.program, command.arguments)) return true;
  }
  return false;
}

}  // namespace tovrin::app
