// What the host's photo-library channel asks of a photo library: its access status, its
// assets and their deletion. Two libraries answer it: the user's Pictures folder
// (pictures_library.h), and the simulated library that tests configure
// (simulated_photo_library.h). `photoLibraryFor` picks one from the environment.
//
// Threads: every member of an implementation is safe to call from any thread; they do file
// I/O, so keep them off the UI thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/environment.h"
#include "platform/photo_asset.h"

namespace tovrin::platform {

class PhotoLibrary {
 public:
  virtual ~PhotoLibrary() = default;

  // The authorisation status text: "notDetermined", "restricted", "denied", "authorized" or
  // "limited".
  virtual QString authorizationStatus() const = 0;
  // A request for access: the answer the user gave, or the status where no one is asked.
  virtual QString requestAccess() const = 0;

  // Every asset, oldest creation first.
  virtual QList<PhotoAsset> fetchAssets() const = 0;
  // The asset with `id`, or nothing.
  virtual std::optional<PhotoAsset> fetchAsset(const QString& id) const = 0;

  enum class Deletion { deleted, noneFound, declined, failed };
  // Deletes the assets named in `ids` (ids that name none are ignored).
  virtual Deletion deleteAssets(const QStringList& ids) = 0;

  // The folder whose files are the assets themselves, read where they lie (no export copy);
  // nothing for a library whose assets must be exported first.
  virtual std::optional<QString> inPlaceFolder() const { return std::nullopt; }
};

// The simulated library when TOVRIN_PHOTO_LIBRARY is set in `environment` (also to the empty
// text, which is a library that answers "restricted"), else the user's Pictures folder.
std::shared_ptr<PhotoLibrary> photoLibraryFor(const Environment& environment);

}  // namespace tovrin::platform
