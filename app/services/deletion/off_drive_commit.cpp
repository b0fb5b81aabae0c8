/*
 * Settles what a commit does with its off-drive photos before anything is deleted. The space plan
 * is made first, and each later choice reads it: an empty plan ends the work, consent already
 * given comes next, then a plan that fits, and the user is asked only when none of these applied.
 * Every await finishes before the next starts, so the drives are probed one after another.
 */
#include "services/deletion/off_drive_commit.h"

#include <algorithm>

#include "services/trash/drive_check.h"

namespace tovrin::app {

namespace {

bool coversEveryPhoto(const PermanentDeleteConsent& consent, const OffDriveSpacePlan& plan) {
  return std::all_of(plan.photos.cbegin(), plan.photos.cend(),
                     [&](const bridge::PhotoDto& photo) { return consent.contains(photo.id); });
}

// A drive that could not be identified is still inserted, with nullopt, so a caller can tell it
// from a mount point that was not looked up.
QCoro::Task<QHash<QString, std::optional<QString>>> identifyDrives(QStringList roots, platform::ProcessRunner& runner) {
  QHash<QString, std::optional<QString>> identities;
  for (const QString& root : roots) {
    QCoro::Task<std::optional<QString>> identifying = identifyDrive(root, runner);
    const std::optional<QString> identity = co_await identifying;
    identities.insert(root, identity);
  }
  co_return identities;
}

}  // namespace

QCoro::Task<OffDriveCommitPlan> prepareOffDriveCommit(QList<bridge::PhotoDto> photos, ConfirmOffDriveDelete confirm,
                                                      std::optional<PermanentDeleteConsent> givenConsent,
                                                      const platform::Environment& environment,
                                                      platform::ProcessRunner& runner) {
  OffDriveCommitPlan plan;
  QCoro::Task<OffDriveSpacePlan> planning = planOffDriveSpace(std::move(photos), environment, runner);
  const OffDriveSpacePlan space = co_await planning;
  plan.space = space;
  if (plan.space.isEmpty()) co_return plan;
  // This comes before the space check, so consent given earlier applies even when the copies would
  // fit. Partial consent counts as none: with photos 4 and 5 off-drive and consent for 4 alone,
  // the code goes on below.
  if (givenConsent && coversEveryPhoto(*givenConsent, plan.space)) {
    plan.consent = std::move(givenConsent);
    co_return plan;
  }
  if (plan.space.fits()) {
    QCoro::Task<QHash<QString, std::optional<QString>>> identifying =
        identifyDrives(plan.space.distinctMountPoints(), runner);
    const QHash<QString, std::optional<QString>> identities = co_await identifying;
    plan.identities = identities;
    co_return plan;
  }
  QCoro::Task<std::optional<PermanentDeleteConsent>> asking = confirm(plan.space);
  const std::optional<PermanentDeleteConsent> consent = co_await asking;
  plan.consent = consent;
  plan.cancelled = !plan.consent.has_value();
  co_return plan;
}

}  // namespace tovrin::app
