// The message after a commit: where the photos went, with Undo while any of them can still be
// put back, for 5 seconds on the window's snackbar queue (it outlives the commit screen).
// Every batch ends in exactly one finalize: when the snackbar closes, after the undo when Undo
// was pressed. UI thread only.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

#include "screens/commit/commit_actions.h"
#include "services/deletion/committed_delete.h"
#include "services/usage/usage_statistics.h"

namespace tovrin::app {

inline constexpr std::chrono::milliseconds kCommitSnackbarDuration{5000};

// One sentence per kind with entries, in the order photo library, phone, system Trash,
// application trash, permanent, joined by a space.
QString commitSnackbarText(const QList<CommittedDelete>& entries);

// True when some entry went to a trash the undo can restore from (neither the photo library
// nor a permanent delete).
bool canUndo(const QList<CommittedDelete>& entries);

// Shows the batch's snackbar on `page`'s window. Undo counts "undo", awaits `actions->undo`,
// then calls `restored` with the photos the undo brought back (also after the screen closed:
// `restored` checks for itself). `usage` outlives the snackbar. Completes after the finalize.
QCoro::Task<> showCommitSnackbar(QWidget* page, CommittedBatch entries, std::shared_ptr<CommitActions> actions,
                                 UsageStatistics& usage, std::function<void(std::vector<bridge::PhotoDto>)> restored);

}  // namespace tovrin::app
