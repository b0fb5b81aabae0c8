/*
 * Binds the commit's service interface to the real system: each method forwards to a free
 * function, the Apple photo library or the drive record store. The class holds no state of its
 * own. Where a callee takes an environment, a process runner or a log, the system-wide defaults
 * are used. Callers get the object through the factory at the end, typed as the interface.
 */
#include "services/deletion/commit_services.h"
#include "services/diagnostics/storage_headroom.h"
#include "services/photos/apple_photo_library.h"
#include "services/real_services.h"
#include "utils/detached_task.h"

namespace tovrin::app {
namespace {

class RealCommitServices final : public CommitServices {
 public:
  PhotoOrigin originOf(const QString& path) const override { return photoOriginOf(path); }

  std::optional<QString> libraryAssetIdOf(const QString& path) const override {
    // The path is tested first, so an id is looked up only for paths in the photo library's cache;
    // others give nullopt.
    if (!ApplePhotoLibrary::isPhotoLibraryCachePath(path)) return std::nullopt;
    return ApplePhotoLibrary::assetIdFromCachePath(path);
  }

  // The app:: qualifier matters here and in the methods below that share a free function's name:
  // without it the name would resolve to this member, which would call itself or fail to match.
  bool goesToSystemTrash(const QString& path) override { return app::goesToSystemTrash(path); }

  std::optional<QString> trashLocation() const override {
    return trashLocationForPlatform(platform::Environment::system());
  }

  void logStorageHeadroom(const QString& path, const QString& phase) override {
    // The headroom task is detached, so the caller goes on without waiting for it and gets no
    // result from it.
    detach(app::logStorageHeadroom(path, phase));
  }

  QCoro::Task<OffDriveSpacePlan> planOffDrive(QList<bridge::PhotoDto> photos) override {
    return planOffDriveSpace(std::move(photos));
  }

  QCoro::Task<OffDriveCommitPlan> prepareOffDrive(QList<bridge::PhotoDto> photos, ConfirmOffDriveDelete confirm,
                                                  std::optional<PermanentDeleteConsent> givenConsent) override {
    return prepareOffDriveCommit(std::move(photos), std::move(confirm), std::move(givenConsent));
  }

  QCoro::Task<bool> ensureLibraryCopy(bridge::PhotoDto photo) override {
    return app::ensureLibraryCopy(std::move(photo));
  }

  QCoro::Task<bool> deleteLibraryAssets(QStringList assetIds) override {
    return ApplePhotoLibrary::deleteAssets(std::move(assetIds));
  }

  QCoro::Task<TrashedPhoto> deletePhotoAndTrash(bridge::PhotoDto photo) override {
    return app::deletePhotoAndTrash(std::move(photo));
  }

  QCoro::Task<std::vector<TrashedPhotoOutcome>> deletePhotosAndTrash(std::vector<bridge::PhotoDto> photos) override {
    return app::deletePhotosAndTrash(std::move(photos));
  }

  QCoro::Task<> permanentlyDeletePhoto(bridge::PhotoDto photo, PermanentDeleteConsent consent) override {
    return app::permanentlyDeletePhoto(std::move(photo), std::move(consent));
  }

  // Records go to the shared store instance; the returned task ends when that store's add does.
  QCoro::Task<> addDriveRecords(QList<TrashDriveRecord> records) override {
    return TrashDriveStore::instance().add(std::move(records));
  }

  QCoro::Task<OriginalFileName> resolveName(QString path) override { return resolveOriginalFileName(std::move(path)); }
};

}  // namespace

std::unique_ptr<CommitServices> makeRealCommitServices() { return std::make_unique<RealCommitServices>(); }

}  // namespace tovrin::app
