/*
 * Connects the screens' photo interface to the services of the process. Each method passes its
 * arguments on and returns the task it receives, so the class holds no state and adds no error
 * handling of its own. Library calls go to static functions, folder permissions to one shared
 * instance, and the folder check to a worker thread.
 */
#include "services/photos/folder_access.h"
#include "services/photos/folder_open_check.h"
#include "services/photos/photo_byte_cache.h"
#include "services/real_services.h"
#include "utils/worker_task.h"

namespace tovrin::app {
namespace {

class RealPhotoSources final : public PhotoSources {
 public:
  QCoro::Task<PhotoAccessStatus> libraryAccess() override { return ApplePhotoLibrary::authorizationStatus(); }
  QCoro::Task<PhotoAccessStatus> requestLibraryAccess() override { return ApplePhotoLibrary::requestAccess(); }

  QCoro::Task<QList<MacosPhoto>> listLibrary(AppSettings settings) override {
    return ApplePhotoLibrary::listLibrary(std::move(settings));
  }

  QCoro::Task<QString> prepareLibraryCache(LibraryExport request) override {
    return ApplePhotoLibrary::prepareLibraryCache(std::move(request));
  }

  QCoro::Task<std::optional<QByteArray>> photoBytes(QString path) override { return fetchPhotoBytes(std::move(path)); }
  QCoro::Task<PhotoDetails> photoDetails(QString path) override { return loadPhotoDetails(std::move(path)); }
  QCoro::Task<> rememberFolder(QString path) override { return FolderAccess::instance().remember(std::move(path)); }
  QCoro::Task<> forgetFolder(QString path) override { return FolderAccess::instance().forget({std::move(path)}); }
  QCoro::Task<std::optional<QString>> folderOpenFailure(QString path) override {
    // The `app::` is needed: inside the class the plain name finds this method, which hides the
    // free function. The lambda owns the path because it runs on another thread.
    return onWorker([path = std::move(path)] { return app::folderOpenFailure(path); });
  }
};

}  // namespace

std::unique_ptr<PhotoSources> makeRealPhotoSources() { return std::make_unique<RealPhotoSources>(); }

}  // namespace tovrin::app
