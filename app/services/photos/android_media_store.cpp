/*
 * Talks to the Android host's media library and keeps copies of its photos as files.
 * prepareLibraryCache takes a list of photos such as queryPhotos answers, copies the chosen ones
 * into the cache folder and prunes files whose photo is not in the list. A cache file's name
 * starts with the photo's id and holds its modification time, which ties a path back to a photo
 * and makes an edited photo a new file. The trash and display queries work by id and leave the
 * cache alone.
 */
#include "services/photos/android_media_store.h"

#include <QFileInfo>

#include "platform/channel_names.h"
#include "services/photos/photo_cache_files.h"
#include "utils/channel_call.h"
#include "utils/reply_values.h"

namespace tovrin::app {

namespace {

namespace names = platform::channels::media_store;

const QString kOctetStream = QStringLiteral("application/octet-stream");

QCoro::Task<QVariant> callMediaStore(const char* method, QVariant arguments = {}) {
  return callChannel(names::kName, method, std::move(arguments));
}

QVariantList idList(const QList<qint64>& ids) {
  QVariantList list;
  list.reserve(ids.size());
  for (qint64 id : ids) list.append(id);
  return list;
}

}  // namespace

MediaStorePhoto MediaStorePhoto::fromMap(const QVariantMap& map) {
  MediaStorePhoto photo;
  photo.id = requiredWholeNumber(map, QStringLiteral("id"));
  photo.mimeType = optionalText(map, QStringLiteral("mimeType")).value_or(kOctetStream);
  photo.size = requiredWholeNumber(map, QStringLiteral("size"));
  photo.dateModified = requiredWholeNumber(map, QStringLiteral("dateModified"));
  optionalText(map, QStringLiteral("displayName"));  // checked, not kept
  const std::optional<qint64> taken = wholeNumberOf(map.value(QStringLiteral("dateTaken")));
  const std::optional<qint64> added = wholeNumberOf(map.value(QStringLiteral("dateAdded")));
  // dateTaken is in milliseconds and dateAdded in seconds: a taken time of 1700000000999 becomes
  // 1700000000. A taken time of zero or less falls back to dateAdded, and when that is below 1
  // too, created keeps its default.
  if (taken && *taken > 0) {
    photo.created = *taken / 1000;
  } else if (added && *added >= 1) {
    photo.created = *added;
  }
  return photo;
}

ListedPhoto MediaStorePhoto::toListed() const { return ListedPhoto::of(created, true, size); }

QString AndroidMediaStore::androidCacheRoot() {
  // Parent of both caches, "media" here and "folders" in AndroidFolderLibraryApi, kept apart since
  // each export prunes its own folder.
  return appSupportFolderOrDefault() + QStringLiteral("/mediastore_cache");
}

QString AndroidMediaStore::cacheFolderPath() { return androidCacheRoot() + QStringLiteral("/media"); }

QCoro::Task<QString> AndroidMediaStore::cacheDirectory() { return makeCacheFolder(cacheFolderPath()); }

QString AndroidMediaStore::extensionForMimeType(const QString& mimeType) {
  static const QHash<QString, QString> table{
      {QStringLiteral("image/jpeg"), QStringLiteral("jpg")},  {QStringLiteral("image/png"), QStringLiteral("png")},
      {QStringLiteral("image/heic"), QStringLiteral("heic")}, {QStringLiteral("image/heif"), QStringLiteral("heif")},
      {QStringLiteral("image/tiff"), QStringLiteral("tiff")}, {QStringLiteral("image/webp"), QStringLiteral("webp")},
      {QStringLiteral("image/bmp"), QStringLiteral("bmp")},
  };
  // Matching is exact, so "image/JPEG" or an unknown type gives "bin".
  return table.value(mimeType, QStringLiteral("bin"));
}

QStringList AndroidMediaStore::mimeTypesFor(const AppSettings& settings) {
  QStringList types;
  if (settings.enableJpeg) types << QStringLiteral("image/jpeg");
  if (settings.enablePng) types << QStringLiteral("image/png");
  if (settings.enableHeic) types << QStringLiteral("image/heic") << QStringLiteral("image/heif");
  if (settings.enableTiff) types << QStringLiteral("image/tiff");
  if (settings.enableWebp) types << QStringLiteral("image/webp");
  if (settings.enableBmp) types << QStringLiteral("image/bmp");
  // Empty when every format is off, which queryPhotos answers without asking the host.
  return types;
}

QString AndroidMediaStore::cacheFileName(const MediaStorePhoto& photo) {
  // Photo 42 modified at 1700000000 as PNG gives "42_1700000000.png". After an edit the new time
  // makes a new name, so the photo is copied again and the old file drops out of the kept names.
  return QStringLiteral("%1_%2.%3").arg(photo.id).arg(photo.dateModified).arg(extensionForMimeType(photo.mimeType));
}

QString AndroidMediaStore::cacheFileFor(const QString& folder, const MediaStorePhoto& photo) {
  return folder + u'/' + cacheFileName(photo);
}

QCoro::Task<QList<MediaStorePhoto>> AndroidMediaStore::queryPhotos(QStringList mimeTypes) {
  QList<MediaStorePhoto> photos;
  if (mimeTypes.isEmpty()) co_return photos;
  QCoro::Task<QVariant> querying =
      callMediaStore(names::kQueryPhotos, QVariantMap{{QStringLiteral("mimeTypes"), mimeTypes}});
  const QVariant reply = co_await querying;
  for (const QVariant& item : listOrEmpty(reply, QStringLiteral("queryPhotos"))) {
    photos.append(MediaStorePhoto::fromMap(mapElement(item, QStringLiteral("queryPhotos item"))));
  }
  co_return photos;
}

QCoro::Task<QString> AndroidMediaStore::prepareLibraryCache(MediaStoreExport request) {
  // A copy is filtered, since the full list is needed again for the pruning.
  QList<MediaStorePhoto> chosen = request.photos;
  if (request.include) chosen.removeIf([&request](const MediaStorePhoto& photo) { return !request.include(photo); });
  const qint64 total = chosen.size();

  QCoro::Task<QString> making = cacheDirectory();
  const QString folder = co_await making;
  if (request.onProgress) request.onProgress(0, total);

  QStringList paths;
  // Same order as chosen, so paths[i] belongs to chosen[i] in the loop below.
  for (const MediaStorePhoto& photo : chosen) paths.append(cacheFileFor(folder, photo));
  for (qsizetype i = 0; i < chosen.size(); ++i) {
    QCoro::Task<bool> checking = cacheFileMissingOrResized(paths[i], chosen[i].size);
    if (co_await checking) {
      QCoro::Task<QVariant> copying =
          callMediaStore(names::kCopyToFile,
                         QVariantMap{{QStringLiteral("id"), chosen[i].id}, {QStringLiteral("destPath"), paths[i]}});
      co_await copying;  // the answer tells nothing the next export would not see
    }
    if (request.onProgress) request.onProgress(i + 1, total);
  }
  // Called only for a filtered export, after the copies are done; the list also holds files that
  // were current already and not copied.
  if (request.include && request.onWritten) request.onWritten(paths);

  QSet<QString> keptNames;
  // Built from the full list, not from chosen: with 10 of 100 photos chosen, the files of the
  // other 90 must survive the pruning.
  for (const MediaStorePhoto& photo : request.photos) keptNames.insert(cacheFileName(photo));
  QCoro::Task<> pruning = pruneCache(folder, keptNames);
  co_await pruning;
  co_return folder;
}

QCoro::Task<std::optional<QByteArray>> AndroidMediaStore::readBytes(qint64 id) {
  QCoro::Task<QVariant> reading = callMediaStore(names::kReadBytes, QVariantMap{{QStringLiteral("id"), id}});
  const QVariant reply = co_await reading;
  co_return optionalBytes(reply, QStringLiteral("readBytes"));
}

std::optional<qint64> AndroidMediaStore::mediaStoreIdFromCachePath(const QString& path) {
  const QString stem = QFileInfo(path).completeBaseName();
  bool ok = false;
  // Takes the part before the first underscore: "42_1700000000.png" gives 42, "IMG_1.jpg" gives
  // nothing. A plain "7.jpg" gives 7, so a number alone does not prove that the path is in the
  // cache.
  const qint64 id = stem.section(u'_', 0, 0).toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return id;
}

bool AndroidMediaStore::isMediaStoreCachePath(const QString& path) {
  // This text must match what androidCacheRoot and cacheFolderPath append to the support folder.
  return liesDirectlyInSupportFolder(path, QStringLiteral("mediastore_cache/media"));
}

QCoro::Task<bool> AndroidMediaStore::requestUntrash(QList<qint64> ids) {
  if (ids.isEmpty()) co_return true;
  QCoro::Task<QVariant> asking =
      callMediaStore(names::kRequestUntrash, QVariantMap{{QStringLiteral("ids"), idList(ids)}});
  const QVariant reply = co_await asking;
  // A null reply or one of another type counts as a refusal.
  co_return reply.typeId() == QMetaType::Bool&& reply.toBool();
}

// Ids the host leaves out get no entry, so a caller can tell "unknown" from "not trashed"; when an
// id comes twice, the later item wins.
QCoro::Task<QHash<qint64, MediaStoreTrashState>> AndroidMediaStore::queryTrashState(QList<qint64> ids) {
  QHash<qint64, MediaStoreTrashState> states;
  if (ids.isEmpty()) co_return states;
  QCoro::Task<QVariant> asking =
      callMediaStore(names::kQueryTrashState, QVariantMap{{QStringLiteral("ids"), idList(ids)}});
  const QVariant reply = co_await asking;
  for (const QVariant& item : listOrEmpty(reply, QStringLiteral("queryTrashState"))) {
    const QVariantMap map = mapElement(item, QStringLiteral("queryTrashState item"));
    MediaStoreTrashState state;
    state.trashed = optionalBool(map, QStringLiteral("isTrashed")).value_or(false);
    state.expires = optionalWholeNumber(map, QStringLiteral("dateExpires"));
    optionalText(map, QStringLiteral("displayName"));   // checked, not kept
    optionalText(map, QStringLiteral("relativePath"));  // checked, not kept
    state.volume = optionalText(map, QStringLiteral("volume"));
    state.volumeLabel = optionalText(map, QStringLiteral("volumeLabel"));
    states.insert(requiredWholeNumber(map, QStringLiteral("id")), state);
  }
  co_return states;
}

QCoro::Task<QSet<QString>> AndroidMediaStore::mountedVolumes() {
  QCoro::Task<QVariant> asking = callMediaStore(names::kMountedVolumes);
  const QVariant reply = co_await asking;
  QSet<QString> volumes;
  for (const QVariant& volume : listOrEmpty(reply, QStringLiteral("mountedVolumes"))) {
    // One wrong entry throws away the whole answer, so a caller gets a full set or an exception.
    if (volume.typeId() != QMetaType::QString) throw ReplyFormatError("mountedVolumes entry is not a text");
    volumes.insert(volume.toString());
  }
  co_return volumes;
}

QCoro::Task<std::optional<MediaStoreDisplayInfo>> AndroidMediaStore::displayInfoFor(qint64 id) {
  QCoro::Task<QVariant> asking = callMediaStore(names::kQueryDisplayInfo, QVariantMap{{QStringLiteral("id"), id}});
  const QVariant reply = co_await asking;
  // A reply that is no map is not an error here; like a map without a name, it means there is
  // nothing to show.
  if (reply.typeId() != QMetaType::QVariantMap) co_return std::nullopt;
  const QVariantMap map = reply.toMap();
  const std::optional<QString> name = optionalText(map, QStringLiteral("displayName"));
  if (!name) co_return std::nullopt;
  QString folder = optionalText(map, QStringLiteral("relativePath")).value_or(QString());
  // "DCIM/Camera/" becomes "DCIM/Camera"; a lone "/" becomes empty and leaves info.folder unset.
  if (folder.endsWith(u'/')) folder.chop(1);
  MediaStoreDisplayInfo info;
  info.name = *name;
  if (!folder.isEmpty()) info.folder = folder;
  co_return info;
}

}  // namespace tovrin::app
