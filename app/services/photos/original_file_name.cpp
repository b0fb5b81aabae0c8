/*
 * Finds the display name of a photo by deriving its origin from the path, asking the matching
 * library, and falling back to the path itself when no name comes back. `resolve` keeps one future
 * per path; `startLookup` creates it and launches `lookUp`, which runs detached and fulfils the
 * promise behind it. Library errors end in `lookUp`, so waiting callers see a name in every case.
 * The future is stored before anyone waits on it, which is what lets later requests join a running
 * lookup.
 */
#include "services/photos/original_file_name.h"

#include <qcoro/qcorofuture.h>
#include <QDir>
#include <QFileInfo>
#include <QPromise>
#include <exception>
#include <memory>

#include "services/photos/android_folder_library.h"
#include "services/photos/android_media_store.h"
#include "services/photos/apple_photo_library.h"

namespace tovrin::app {

namespace {

QString lastComponent(const QString& path) { return QFileInfo(path).fileName(); }

QCoro::Task<std::optional<OriginalFileName>> applePhotosName(QString path) {
  const std::optional<QString> assetId = ApplePhotoLibrary::assetIdFromCachePath(path);
  if (!assetId) co_return std::nullopt;
  // The host takes a list of ids and answers with a map; here the list holds just one.
  QCoro::Task<QHash<QString, QString>> asking = ApplePhotoLibrary::originalFilenames({*assetId});
  const QHash<QString, QString> names = co_await asking;
  // An id missing from the map yields an empty string, so "not listed" and "listed without a name"
  // both lead to the fallback.
  const QString name = names.value(*assetId);
  if (name.isEmpty()) co_return std::nullopt;
  co_return OriginalFileName{name, std::nullopt, PhotoOrigin::applePhotos};
}

QCoro::Task<std::optional<OriginalFileName>> androidLibraryName(QString path) {
  const std::optional<qint64> id = AndroidMediaStore::mediaStoreIdFromCachePath(path);
  if (!id) co_return std::nullopt;
  QCoro::Task<std::optional<MediaStoreDisplayInfo>> asking = AndroidMediaStore::displayInfoFor(*id);
  const std::optional<MediaStoreDisplayInfo> info = co_await asking;
  if (!info) co_return std::nullopt;
  // The one library branch that passes a folder on; the other two leave it unset.
  co_return OriginalFileName{info->name, info->folder, PhotoOrigin::androidLibrary};
}

QCoro::Task<std::optional<OriginalFileName>> androidFolderName(QString path) {
  const std::optional<QString> key = AndroidFolderLibraryApi::folderKeyFromCachePath(path);
  if (!key) co_return std::nullopt;
  QCoro::Task<QString> asking = AndroidFolderLibraryApi::displayNameFor(*key);
  const QString name = co_await asking;
  co_return OriginalFileName{name, std::nullopt, PhotoOrigin::androidFolder};
}

// Gives the plain-file case a task like the others, so `libraryName` can return one for every
// origin.
QCoro::Task<std::optional<OriginalFileName>> noLibraryName() { co_return std::nullopt; }

// The name the photo's library gives it; none for a plain file or when the library has none.
// Throws the library's errors.
QCoro::Task<std::optional<OriginalFileName>> libraryName(QString path, PhotoOrigin origin) {
  // Not a coroutine itself: it hands the chosen task to the caller, and an error surfaces when
  // that task is awaited.
  switch (origin) {
    case PhotoOrigin::applePhotos:
      return applePhotosName(std::move(path));
    case PhotoOrigin::androidLibrary:
      return androidLibraryName(std::move(path));
    case PhotoOrigin::androidFolder:
      return androidFolderName(std::move(path));
    case PhotoOrigin::file:
      break;
  }
  return noLibraryName();
}

// Looks the name up and hands it to `promise`; never throws. Runs on after its caller has
// moved on (nobody awaits it: the promise's future is the shared answer).
QCoro::Task<> lookUp(QString path, const platform::Environment& environment,
                     std::shared_ptr<QPromise<OriginalFileName>> promise) {
  // Kept outside the lookup because the fallback needs the origin too, even after the library has
  // failed.
  const PhotoOrigin origin = photoOriginOf(path);
  std::optional<OriginalFileName> found;
  try {
    QCoro::Task<std::optional<OriginalFileName>> asking = libraryName(path, origin);
    const std::optional<OriginalFileName> answer = co_await asking;
    found = answer;
  } catch (...) {
    found.reset();  // the fallback below
  }
  // Reached by every plain file, and by a library copy whose lookup gave nothing or threw.
  if (!found) {
    found = origin == PhotoOrigin::file ? fileNameFromFilesystemPath(path, environment)
                                        : OriginalFileName{lastComponent(path), std::nullopt, origin};
  }
  // Both calls are needed: the first stores the answer, the second releases those awaiting the
  // future.
  promise->addResult(*found);
  promise->finish();
}

// True when `folder` is `home` or lies below it, by whole path components.
bool isAtOrBelow(const QString& folder, const QString& home) {
  // The added slash keeps "/home/user2" from passing as a folder below "/home/user". A home of "/"
  // already ends in one; a second would match nothing.
  return folder == home || folder.startsWith(home == u'/' ? home : home + u'/');
}

}  // namespace

OriginalFileName fileNameFromFilesystemPath(const QString& path, const platform::Environment& environment) {
  const QFileInfo file(path);
  OriginalFileName name{file.fileName(), file.path(), PhotoOrigin::file};
  const std::optional<QString> homeValue = environment.value(QStringLiteral("HOME"));
  // Without a usable HOME the folder stays as the path gives it.
  if (!homeValue || homeValue->isEmpty()) return name;
  // Both sides are cleaned first, so a trailing slash or a ".." in either does not spoil the
  // comparison.
  const QString home = QDir::cleanPath(*homeValue);
  const QString folder = QDir::cleanPath(file.path());
  if (folder == home) {
    name.folder = QStringLiteral("~");
  } else if (isAtOrBelow(folder, home)) {
    // With HOME "/home/user", the file "/home/user/Pictures/2023/a.jpg" gets the folder
    // "~/Pictures/2023".
    name.folder = QStringLiteral("~/") + QDir(home).relativeFilePath(folder);
  }
  return name;
}

OriginalFileNames::OriginalFileNames(const platform::Environment& environment) : environment_(environment) {}

OriginalFileNames& OriginalFileNames::instance() {
  // Left on the heap for good, so a lookup still running at exit does not lose the object that
  // started it.
  static OriginalFileNames* const names = new OriginalFileNames;
  return *names;
}

QFuture<OriginalFileName> OriginalFileNames::startLookup(const QString& path) {
  auto promise = std::make_shared<QPromise<OriginalFileName>>();
  QFuture<OriginalFileName> future = promise->future();
  // Comes before `lookUp`, which runs at once up to its first suspension and may already finish
  // the promise within the call.
  promise->start();
  lookUp(path, environment_, promise);  // completes by itself; the future carries its answer
  return future;
}

QCoro::Task<OriginalFileName> OriginalFileNames::resolve(QString path) {
  auto known = lookups_.constFind(path);
  // Nothing suspends between the search and the insertion, so a second request for this path finds
  // the first one's future instead of starting its own lookup.
  if (known == lookups_.constEnd()) known = lookups_.insert(path, startLookup(path));
  // Copied out before the wait: other requests may insert meanwhile, and a rehash would invalidate
  // the iterator.
  QFuture<OriginalFileName> lookup = *known;
  const OriginalFileName name = co_await lookup;
  co_return name;
}

QCoro::Task<OriginalFileName> resolveOriginalFileName(QString path) {
  return OriginalFileNames::instance().resolve(std::move(path));
}

}  // namespace tovrin::app
