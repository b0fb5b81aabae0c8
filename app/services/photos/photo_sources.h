// Where the photos come from, as the screens reach it: the photo library (its permission,
// listing and export cache), the bytes of one photo and its details. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "services/photos/apple_photo_library.h"
#include "services/photos/macos_photo.h"
#include "services/photos/photo_details.h"
#include "services/settings/app_settings.h"

namespace tovrin::app {

class PhotoSources {
 public:
  virtual ~PhotoSources() = default;
  // The library permission as it stands; requestAccess asks the user when undecided. Channel
  // failures reach the caller.
  virtual QCoro::Task<PhotoAccessStatus> libraryAccess() = 0;
  virtual QCoro::Task<PhotoAccessStatus> requestLibraryAccess() = 0;
  // The library's photos of the formats `settings` enable. Failures reach the caller.
  virtual QCoro::Task<QList<MacosPhoto>> listLibrary(AppSettings settings) = 0;
  // Exports what `request` selects into the cache and answers the cache folder (see
  // ApplePhotoLibrary::prepareLibraryCache for the reports made on the way).
  virtual QCoro::Task<QString> prepareLibraryCache(LibraryExport request) = 0;
  // A photo's bytes through the shared byte cache; none when no library holds the path.
  virtual QCoro::Task<std::optional<QByteArray>> photoBytes(QString path) = 0;
  // The photo's size and camera facts; an unreadable file gives an empty record.
  virtual QCoro::Task<PhotoDetails> photoDetails(QString path) = 0;
  // Keeps access to a folder the user picked across launches (FolderAccess::remember); a
  // host error is logged there, not raised.
  virtual QCoro::Task<> rememberFolder(QString path) = 0;
  // Gives up the kept access to a folder the user removed from the recent list
  // (FolderAccess::forget); host errors reach the caller.
  virtual QCoro::Task<> forgetFolder(QString path) = 0;
  // Why a folder chosen for a scan cannot be opened (folder_open_check.h), none when it can;
  // looked at on a worker.
  virtual QCoro::Task<std::optional<QString>> folderOpenFailure(QString path) = 0;
};

}  // namespace tovrin::app
