// The photos of a commit that would be copied into the application trash: plain photos (a
// file or an Android folder's) whose volume has no system Trash. The commit plans them and
// the commit screen tells about them before the commit.
//
// Each system-Trash test is a synchronous library call (a few tens of microseconds); over
// thousands of photos the loop gives the event loop a turn every few milliseconds. UI thread
// only; `services` and `photos` must outlive the task, which copies only the candidates (a
// copy of every photo before the first turn stalled a large commit's start).
#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <vector>

#include "bridge/records.h"
#include "services/deletion/commit_services.h"

namespace tovrin::app {

// The candidates among `photos`, in their order.
QCoro::Task<QList<bridge::PhotoDto>> offDriveCandidates(CommitServices& services,
                                                        const std::vector<bridge::PhotoDto>& photos);

}  // namespace tovrin::app
