/*
 * Works out where the home trash lies and opens it, first through the desktop's Trash view and
 * then through its folder. The folder command is computed up front because it also decides whether
 * anything may run at all and supplies the path reported to the user.
 */
#include "services/trash/system_trash_opener.h"

#include <QDir>
#include <chrono>

namespace tovrin::app {

namespace {

using namespace std::chrono_literals;

// `gio open` hands the address to the file manager and returns.
constexpr auto kTrashViewLimit = 10s;

// Treats a variable that is set but empty like one that is not set.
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
  // With HOME "/home/u" and XDG_DATA_HOME unset or "data", the folder is
  // "/home/u/.local/share/Trash/files".
  if (!dataHome || QDir::isRelativePath(*dataHome)) dataHome = *home + QStringLiteral("/.local/share");
  return SystemTrashOpenCommand{{*dataHome + QStringLiteral("/Trash/files")}, QStringLiteral("xdg-open")};
}

SystemTrashOpenCommand trashViewCommand() {
  return {{QStringLiteral("open"), QStringLiteral("trash:///")}, QStringLiteral("gio")};
}

bool canOpenSystemTrash(const platform::Environment& environment) {
  return systemTrashOpenCommand(macOsChannelFor(environment), environment).has_value();
}

// `runner` is used again after the wait, so it must outlive the task.
QCoro::Task<SystemTrashOpening> openSystemTrash(const platform::Environment& environment,
                                                platform::ProcessRunner& runner) {
  const std::optional<SystemTrashOpenCommand> folderCommand =
      systemTrashOpenCommand(macOsChannelFor(environment), environment);
  // This stops the Trash view too, not just the folder fallback.
  if (!folderCommand) co_return SystemTrashOpening{};
  // The command's one argument is the folder itself.
  const QString folder = folderCommand->args.constFirst();

  const SystemTrashOpenCommand view = trashViewCommand();
  QCoro::Task<platform::ProcessResult> running = runner.run(view.executable, view.args, kTrashViewLimit);
  const platform::ProcessResult viewResult = co_await running;
  if (viewResult.succeeded()) co_return SystemTrashOpening{true, folder};

  // A trash that was never used has no folder yet.
  const bool started = QDir().mkpath(folder) && runner.startDetached(folderCommand->executable, folderCommand->args);
  // `started` tells only that the folder exists and xdg-open was launched; its exit code is not
  // awaited.
  co_return SystemTrashOpening{started, folder};
}

}  // namespace tovrin::app
