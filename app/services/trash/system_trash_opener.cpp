#include "services/trash/system_trash_opener.h"

#include <QDir>

#include "platform/process_runner.h"

namespace tovrin::app {

namespace {

std::optional<QString> nonEmpty(const std::optional<QString>& value) {
  if (!value || value->isEmpty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<SystemTrashOpenCommand> systemTrashOpenCommand(DistributionChannel channel,
                                                             const platform::Environment& environment) {
  const std::optional<QString> home = nonEmpty(environment.value(QStringLiteral("HOME")));
  if (channel == DistributionChannel::macAppStore || !home) return std::nullopt;
  // The XDG base-directory rules ignore a relative XDG_DATA_HOME.
  std::optional<QString> dataHome = nonEmpty(environment.value(QStringLiteral("XDG_DATA_HOME")));
  if (!dataHome || QDir::isRelativePath(*dataHome)) dataHome = *home + QStringLiteral("/.local/share");
  return SystemTrashOpenCommand{{*dataHome + QStringLiteral("/Trash/files")}, QStringLiteral("xdg-open")};
}

bool canOpenSystemTrash(const platform::Environment& environment) {
  return systemTrashOpenCommand(macOsChannelFor(environment), environment).has_value();
}

void openSystemTrash(const platform::Environment& environment) {
  const std::optional<SystemTrashOpenCommand> command =
      systemTrashOpenCommand(macOsChannelFor(environment), environment);
  if (!command) return;
  platform::ProcessRunner::system().startDetached(command->executable, command->args);  // failure ignored
}

}  // namespace tovrin::app
