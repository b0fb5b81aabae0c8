// Opening the user's system Trash in the file manager. The desktop's Trash view comes first
// (`gio open trash:///`, where GIO is installed and it succeeds); otherwise `xdg-open` opens
// the home trash's "files" folder, made first when it does not exist yet. The trash screen
// shows its button only when `canOpenSystemTrash()`, and tells the user where the Trash is
// when nothing opens it.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/environment.h"
#include "platform/process_runner.h"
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

// The desktop's Trash view: `gio open trash:///`.
SystemTrashOpenCommand trashViewCommand();

// Whether there is a command for this process's channel and environment.
bool canOpenSystemTrash(const platform::Environment& environment = platform::Environment::system());

// What opening the Trash came to.
struct SystemTrashOpening {
  bool opened = false;
  QString trashFolder;  // the home trash's files folder, for telling the user where it is
};

// Runs `trashViewCommand()` and waits for its answer (a few seconds at most); when it is
// missing or fails, makes the home trash's files folder and starts the folder's command
// detached. Answers whether either opened the Trash; never throws. Without a command nothing
// runs and nothing opens. UI thread.
QCoro::Task<SystemTrashOpening> openSystemTrash(
    const platform::Environment& environment = platform::Environment::system(),
    platform::ProcessRunner& runner = platform::ProcessRunner::system());

}  // namespace tovrin::app
