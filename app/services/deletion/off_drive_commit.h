// The decision a commit takes about its photos on other drives before anything is deleted:
// go ahead and copy them into the trash (their drives identified for the drive records),
// delete them permanently with the user's consent, or stop.
#pragma once

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "bridge/records.h"
#include "platform/environment.h"
#include "platform/process_runner.h"
#include "services/deletion/committed_delete.h"
#include "services/deletion/off_drive_space.h"

namespace tovrin::app {

struct OffDriveCommitPlan {
  bool cancelled = false;  // the user stopped the commit: nothing is deleted
  OffDriveSpacePlan space;
  // The photos to delete permanently instead of copying them; nullopt: none.
  std::optional<PermanentDeleteConsent> consent;
  // The identity of each off-drive mount point (identifyDrive; nullopt when it cannot be
  // told), filled only when the plan fits.
  QHash<QString, std::optional<QString>> identities;
};

// Asks the user about a plan that does not fit; completes with the consent to delete its
// photos permanently, or nullopt to stop.
using ConfirmOffDriveDelete = std::function<QCoro::Task<std::optional<PermanentDeleteConsent>>(OffDriveSpacePlan)>;

// The plan of `photos` (the ones that will go to the application trash):
//  1. no off-drive photo: not cancelled, the empty plan, nothing else;
//  2. `givenConsent` holds every off-drive photo's id: that consent, no identities;
//  3. the plan fits: each distinct mount point identified once, in order of first appearance;
//  4. else `confirm` decides: nullopt cancels, a consent is applied (no identities).
// Errors of `confirm` reach the caller; nothing else throws. UI thread; `environment` and
// `runner` must outlive the task.
QCoro::Task<OffDriveCommitPlan> prepareOffDriveCommit(
    QList<bridge::PhotoDto> photos, ConfirmOffDriveDelete confirm, std::optional<PermanentDeleteConsent> givenConsent,
    const platform::Environment& environment = platform::Environment::system(),
    platform::ProcessRunner& runner = platform::ProcessRunner::system());

}  // namespace tovrin::app
