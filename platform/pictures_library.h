// The photo library of this platform: the photo files under the user's Pictures folder
// (pictures_folder.h), read where they lie.
//
// An asset is one photo file in a format the analysis library decodes (by extension, case
// ignored). Hidden files and folders (names starting with ".") are skipped, and symbolic links
// are neither taken nor entered, so nothing outside the folder is listed. Its id is the hex
// SHA-1 of the path relative to the folder, the same across runs while the file stays; its
// creation date is the EXIF original date-time, else the modification time; its one resource
// is the file itself, reported with its size and always on this machine.
//
// Access: "authorized" when the folder can be listed, "denied" when it exists and cannot,
// "restricted" when there is no such folder; nobody is asked. Deletion is not the library's:
// its photos are plain files that the commit moves to the Trash itself, so `deleteAssets`
// declines.
//
// Threads: every member is safe to call from any thread; listing reads every file's first
// bytes (on several threads at once), so keep it off the UI thread.
#pragma once

#include <QHash>
#include <QMutex>

#include "platform/photo_library.h"

namespace tovrin::platform {

class PicturesLibrary final : public PhotoLibrary {
 public:
  explicit PicturesLibrary(QString folder);

  const QString& folder() const { return folder_; }

  QString authorizationStatus() const override;
  QString requestAccess() const override { return authorizationStatus(); }
  // Walks the folder afresh; assets oldest creation first (ties by path).
  QList<PhotoAsset> fetchAssets() const override;
  // From the last listing (one is taken when there was none).
  std::optional<PhotoAsset> fetchAsset(const QString& id) const override;
  Deletion deleteAssets(const QStringList& ids) override;
  std::optional<QString> inPlaceFolder() const override { return folder_; }

  // The id of the file at `relativePath` below the folder.
  static QString idOf(const QString& relativePath);
  // The type identifier of a file extension the library lists (lower case); empty for others.
  static QString utiOf(const QString& extension);

 private:
  QString folder_;
  mutable QMutex mutex_;  // guards the two members below, never held across I/O
  mutable bool listed_ = false;
  mutable QHash<QString, PhotoAsset> lastListing_;
};

}  // namespace tovrin::platform
