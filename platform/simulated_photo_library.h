// The photo library of this platform: a stand-in for the operating system's photo library,
// kept in a folder named by the environment variable TOVRIN_PHOTO_LIBRARY. The folder holds
// "library.json":
//
//   {"authorization": "authorized",            // optional; the status text, see below
//    "declineDeletion": false,                 // optional; true: every deletion is declined,
//                                              // as when the user refuses to confirm it
//    "assets": [{"id": "A1/L0/001",            // required, unique, never containing "_"
//                "created": 1700000000.5,      // optional Unix seconds
//                "modified": 1700000100,       // optional Unix seconds
//                "resources": [{"type": 1,     // 1 photo, 5 full-size edit, others
//                               "file": "originals/IMG_0001.JPG",  // relative to the folder, or absolute
//                               "uti": "public.jpeg", "filename": "IMG_0001.JPG",
//                               "size": 123456,                   // optional reported byte count
//                               "local": true}]}]}                // optional; false: in the cloud only
//
// and the files the resources name. Without the variable (or with it empty) there is no
// library: the status is "restricted" and there are no assets. A missing "library.json" is
// an empty library; an unreadable or malformed one counts as empty too (with a warning), and
// assets without a valid id are skipped. The file is read again whenever it changed on disk
// (another file, size or modification time; an edit in place that keeps the size within one
// tick of the file system's clock can go unnoticed, so replace the file instead).
//
// Threads: every member is safe to call from any thread; reads and deletions do file I/O, so
// keep them off the UI thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/environment.h"
#include "platform/photo_asset.h"
#include "platform/photo_library.h"

namespace tovrin::platform {

class SimulatedPhotoLibrary final : public PhotoLibrary {
 public:
  static constexpr char kFolderVariable[] = "TOVRIN_PHOTO_LIBRARY";
  static constexpr char kLibraryFile[] = "library.json";
  // Where deleted assets' files go, inside the library's folder.
  static constexpr char kRecentlyDeletedFolder[] = "Recently Deleted";

  // The library in `folder`, or no library when it is nothing.
  explicit SimulatedPhotoLibrary(std::optional<QString> folder);
  SimulatedPhotoLibrary(const SimulatedPhotoLibrary&) = delete;
  SimulatedPhotoLibrary& operator=(const SimulatedPhotoLibrary&) = delete;
  ~SimulatedPhotoLibrary() override;

  // The library that TOVRIN_PHOTO_LIBRARY names in `environment`.
  static std::shared_ptr<SimulatedPhotoLibrary> fromEnvironment(const Environment& environment);

  const std::optional<QString>& folder() const { return folder_; }

  // The authorisation status text: "notDetermined", "restricted", "denied", "authorized" or
  // "limited"; any other configured text reads as "denied"; "restricted" without a library.
  QString authorizationStatus() const override;
  // A request for access: while the status is "notDetermined", the configured "requestAccess"
  // answer (read like the status; "authorized" when absent), as the user's answer to the
  // system's question; otherwise the status. Nothing is stored: the file stays the truth, so
  // a test or a user can turn "denied" into "authorized" while the application runs.
  QString requestAccess() const override;

  // Every asset, oldest creation first (assets without a creation date before all others,
  // ties in the file's order).
  QList<PhotoAsset> fetchAssets() const override;
  // The asset with `id`, or nothing.
  std::optional<PhotoAsset> fetchAsset(const QString& id) const override;

  // The assets the bytes of a library.json in `folder` describe, as fetchAssets gives them
  // (resource files resolved against `folder`); none for bytes that are no JSON object.
  // Does no file I/O. Thread-safe.
  static QList<PhotoAsset> parseAssets(const QByteArray& libraryJson, const QString& folder);

  // Deletes the assets named in `ids` (ids that name none are ignored): library.json is
  // rewritten without them through a temporary file renamed into place, then their resource
  // files that lie inside the library's folder move into "Recently Deleted" (a file that
  // cannot move stays where it is; the asset is gone all the same). `noneFound` when no id
  // names an asset, `declined` when the library declines deletions, `failed` when
  // library.json could not be rewritten; in all three nothing changed. Deletions run one at
  // a time.
  Deletion deleteAssets(const QStringList& ids) override;

  // Internal: the parsed library.json and what tells that it changed (defined in the .cpp).
  struct Contents;
  struct FileStamp;

 private:
  std::shared_ptr<const Contents> contents() const;
  QString libraryFilePath() const;
  // Moves the files of `asset` that lie inside the library's folder into "Recently Deleted"
  // (under their path relative to the folder); a file that cannot move stays.
  void moveFilesAside(const PhotoAsset& asset) const;

  std::optional<QString> folder_;
  mutable QMutex mutex_;  // guards the two members below, never held across I/O
  mutable std::shared_ptr<const Contents> contents_;
  mutable std::unique_ptr<FileStamp> stamp_;
  QMutex deletionMutex_;  // one read-modify-write of library.json at a time
};

}  // namespace tovrin::platform
