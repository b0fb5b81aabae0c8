// Opening the user's system Trash (the home trash's "files" folder) in the file manager,
// through `xdg-open`. The trash screen shows its button only when `canOpenSystemTrash()`.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/environment.h"
#include "services/system/distribution_channel.h"

namespace tovrin::app {

struct SystemTrashOpenCommand {
  QStringList args;
  QString executable;

  bool operator==(const SystemTrashOpenCommand&) const = default;
};

// `xdg-open` with the one argument $XDG_DATA_HOME/Trash/files (an absolute XDG_DATA_HOME;
// else $HOME/.local/share/Trash/files). None in the store build (`macAppStore`) or when
// HOME is not set or empty. Thread-safe.
std::optional<SystemTrashOpenCommand> systemTrashOpenCommand(DistributionChannel channel,
                                                             const platform::Environment& environment);

// Whether there is a command for this process's channel and environment.
bool canOpenSystemTrash(const platform::Environment& environment = platform::Environment::system());

// Starts the command detached from the application (not waited for); does nothing without a
// command. Never fails: a program that cannot be started is ignored. UI thread.
void openSystemTrash(const platform::Environment& environment = platform::Environment::system());

}  // namespace tovrin::app
