// The commit's services over a small made-up world the test sets up by paths:
//   "/library/<asset>.jpg"    a photo-library copy of asset <asset> (no asset id when the name
//                             holds "noid");
//   "/media/<drive>/..."      a plain file on drive "/media/<drive>", which has no system Trash
//                             and is off the trash's drive;
//   any other path            a plain file at home, whose volume has a system Trash.
// Moves store "delete" through the library client given (as the real library does), then
// append an entry to the trash service's list; `failMoveAt` fails the n-th move or permanent
// delete (from 1). Library deletions, drive records and permanent deletes are recorded. The
// plan follows prepareOffDriveCommit's four cases with `freeBytes` as the room at home. `hold`
// keeps every move back until released.
#pragma once

#include <QFileInfo>
#include <stdexcept>

#include "services/analysis/library_client.h"
#include "services/deletion/commit_services.h"
#include "support/fakes/answer_hold.h"
#include "support/fakes/fake_trash_service.h"

namespace tovrin::testing {

class FakeCommitServices final : public app::CommitServices {
 public:
  FakeCommitServices(app::LibraryClient& marks, FakeTrashService& trash) : marks_(marks), trash_(trash) {}

  app::PhotoOrigin originOf(const QString& path) const override {
    return path.startsWith(QLatin1String("/library/")) ? app::PhotoOrigin::applePhotos : app::PhotoOrigin::file;
  }
  std::optional<QString> libraryAssetIdOf(const QString& path) const override {
    if (originOf(path) != app::PhotoOrigin::applePhotos || path.contains(QLatin1String("noid"))) return std::nullopt;
    return QFileInfo(path).completeBaseName();
  }
  bool goesToSystemTrash(const QString& path) override {
    return originOf(path) == app::PhotoOrigin::file && !mountPointOf(path);
  }
  std::optional<QString> trashLocation() const override { return home; }
  void logStorageHeadroom(const QString& path, const QString& phase) override { headroomLogged.append({path, phase}); }

  QCoro::Task<app::OffDriveSpacePlan> planOffDrive(QList<bridge::PhotoDto> photos) override {
    ++plansMade;
    app::OffDriveSpacePlan plan;
    for (const bridge::PhotoDto& photo : photos) {
      const std::optional<QString> mount = mountPointOf(QString::fromStdString(photo.path));
      if (!mount) continue;
      plan.photos.append(photo);
      plan.mountPoints.insert(photo.id, *mount);
    }
    if (!plan.photos.isEmpty()) plan.freeBytes = freeBytes;
    co_return plan;
  }

  QCoro::Task<app::OffDriveCommitPlan> prepareOffDrive(
      QList<bridge::PhotoDto> photos, app::ConfirmOffDriveDelete confirm,
      std::optional<app::PermanentDeleteConsent> givenConsent) override {
    QCoro::Task<app::OffDriveSpacePlan> planning = planOffDrive(std::move(photos));
    app::OffDriveCommitPlan plan;
    plan.space = co_await planning;
    if (plan.space.isEmpty()) co_return plan;
    if (givenConsent && holdsEvery(*givenConsent, plan.space)) {
      plan.consent = givenConsent;
      co_return plan;
    }
    if (plan.space.fits()) {
      for (const QString& mount : plan.space.distinctMountPoints()) plan.identities.insert(mount, "uuid:" + mount);
      co_return plan;
    }
    QCoro::Task<std::optional<app::PermanentDeleteConsent>> asking = confirm(plan.space);
    plan.consent = co_await asking;
    plan.cancelled = !plan.consent;
    co_return plan;
  }

  QCoro::Task<bool> ensureLibraryCopy(bridge::PhotoDto photo) override {
    copiesEnsured.append(photo.id);
    co_return !copyUnavailable.contains(photo.id);
  }

  QCoro::Task<bool> deleteLibraryAssets(QStringList assetIds) override {
    if (assetIds.isEmpty()) co_return true;
    libraryDeletions.append(assetIds);
    if (libraryFailure) std::rethrow_exception(libraryFailure);
    co_return !libraryDeclines;
  }

  QCoro::Task<app::TrashedPhoto> deletePhotoAndTrash(bridge::PhotoDto photo) override {
    co_await hold.passage();
    QCoro::Task<> marking = marks_.setDecision(photo.id, std::string("delete"));
    co_await marking;
    failIfDue();
    if (changedSinceScan.contains(photo.id)) co_return app::TrashedPhoto{QString(), false, true};
    const QString path = QString::fromStdString(photo.path);
    const bool system = goesToSystemTrash(path) && !systemTrashRefuses;
    bridge::TrashEntryDto entry;
    entry.id = "entry-" + std::to_string(photo.id);
    entry.originalPath = photo.path;
    entry.trashedPath = "/trash/" + std::to_string(photo.id);
    entry.inSystemTrash = system;
    trash_.entries.push_back(entry);
    moved.append(photo.id);
    co_return app::TrashedPhoto{QString::fromStdString(entry.id), system};
  }

  // Photo by photo up to the first failure (the interface's default), or, with
  // `batchGoesOnAfterAFailure`, as the library's batch: a failed photo has its failure as its
  // outcome and the others still move.
  QCoro::Task<std::vector<app::TrashedPhotoOutcome>> deletePhotosAndTrash(
      std::vector<bridge::PhotoDto> photos) override {
    batchSizes.append(static_cast<int>(photos.size()));
    if (!batchGoesOnAfterAFailure) {
      QCoro::Task<std::vector<app::TrashedPhotoOutcome>> eachInTurn = CommitServices::deletePhotosAndTrash(photos);
      std::vector<app::TrashedPhotoOutcome> outcomes = co_await eachInTurn;
      co_return outcomes;
    }
    std::vector<app::TrashedPhotoOutcome> outcomes;
    for (const bridge::PhotoDto& photo : photos) {
      std::exception_ptr failure;
      try {
        QCoro::Task<app::TrashedPhoto> trashing = deletePhotoAndTrash(photo);
        app::TrashedPhoto trashed = co_await trashing;
        outcomes.push_back({std::move(trashed), nullptr});
      } catch (...) {
        failure = std::current_exception();
      }
      if (failure) outcomes.push_back({std::nullopt, failure});
    }
    co_return outcomes;
  }

  QCoro::Task<> permanentlyDeletePhoto(bridge::PhotoDto photo, app::PermanentDeleteConsent consent) override {
    co_await hold.passage();
    if (!consent.contains(photo.id)) throw app::PermanentDeleteNotConfirmed(photo.id);
    QCoro::Task<> marking = marks_.setDecision(photo.id, std::string("delete"));
    co_await marking;
    failIfDue();
    permanentlyDeleted.append(photo.id);
  }

  QCoro::Task<> addDriveRecords(QList<app::TrashDriveRecord> records) override {
    if (driveRecordsFail) throw std::runtime_error("drive records not written");
    driveRecordSaves.append(records);
    driveRecords += records;
    co_return;
  }

  QCoro::Task<app::OriginalFileName> resolveName(QString path) override {
    co_return app::OriginalFileName{QFileInfo(path).fileName(), QFileInfo(path).path(), originOf(path)};
  }

  // ---- set up by the test ----
  QString home = QStringLiteral("/home/user");
  std::optional<qint64> freeBytes = qint64{1} << 40;  // room at home for every off-drive copy
  QSet<qint64> copyUnavailable;                       // photos whose library copy cannot be had
  QSet<qint64> changedSinceScan;                      // plain files the library leaves in place
  bool libraryDeclines = false;
  std::exception_ptr libraryFailure;
  bool systemTrashRefuses = false;
  bool driveRecordsFail = false;
  int failMoveAt = 0;
  bool batchGoesOnAfterAFailure = false;
  std::string failureText = "disk went away";
  AnswerHold hold;

  // ---- recorded ----
  QList<std::pair<QString, QString>> headroomLogged;
  int plansMade = 0;
  QList<qint64> copiesEnsured;
  QList<QStringList> libraryDeletions;
  QList<qint64> moved;
  QList<int> batchSizes;  // photos per deletePhotosAndTrash
  QList<qint64> permanentlyDeleted;
  QList<QList<app::TrashDriveRecord>> driveRecordSaves;
  QList<app::TrashDriveRecord> driveRecords;

 private:
  static std::optional<QString> mountPointOf(const QString& path) {
    if (!path.startsWith(QLatin1String("/media/"))) return std::nullopt;
    return path.section(QLatin1Char('/'), 0, 2);
  }
  static bool holdsEvery(const app::PermanentDeleteConsent& consent, const app::OffDriveSpacePlan& plan) {
    for (const bridge::PhotoDto& photo : plan.photos) {
      if (!consent.contains(photo.id)) return false;
    }
    return true;
  }
  void failIfDue() {
    if (++deletions_ == failMoveAt) throw std::runtime_error(failureText);
  }

  app::LibraryClient& marks_;
  FakeTrashService& trash_;
  int deletions_ = 0;
};

}  // namespace tovrin::testing
