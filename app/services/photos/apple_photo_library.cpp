/*
 * Talks to the host's photo library over a method channel and turns its untyped replies into
 * photos, status values and files in the export cache. Requests go through callPhotoLibrary, and
 * the type of a reply is checked before its values are used. prepareLibraryCache is the centre: it
 * filters the request's assets, asks inPlaceFolder whether copying is needed at all, and otherwise
 * copies in batches, reports the result and prunes the cache. Names in the cache come from
 * cacheFileName and are turned back into ids by assetIdFromCachePath, so the two must change
 * together.
 */
#include "services/photos/apple_photo_library.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "platform/channel_names.h"
#include "platform/platform_exception.h"
#include "services/photos/photo_cache_files.h"
#include "utils/channel_call.h"
#include "utils/reply_values.h"

namespace tovrin::app {

namespace {

namespace photoLibrary = platform::channels::photo_library;

// The export cache, relative to the application-support folder.
const QString kCacheFolder = QStringLiteral("photos_cache/library");

QCoro::Task<QVariant> callPhotoLibrary(const char* method, QVariant arguments = {}) {
  return callChannel(photoLibrary::kName, method, std::move(arguments));
}

// A reply that is no text, null included, is handed on as an empty text, which statusFromText
// reads as denied; the caller sees no error for it.
QCoro::Task<PhotoAccessStatus> statusOf(const char* method) {
  QCoro::Task<QVariant> asking = callPhotoLibrary(method);
  const QVariant reply = co_await asking;
  co_return ApplePhotoLibrary::statusFromText(reply.typeId() == QMetaType::QString ? reply.toString() : QString());
}

// The text entries of one of copyBatch's reply lists.
QSet<QString> textsOf(const QVariant& list, const QString& what) {
  QSet<QString> texts;
  // An entry that is no text is skipped instead of failing the call, so the photo it was meant for
  // later counts as failed.
  for (const QVariant& entry : listOrEmpty(list, what)) {
    if (entry.typeId() == QMetaType::QString) texts.insert(entry.toString());
  }
  return texts;
}

// Both sets hold photo ids. An id of the batch that is in neither set counts as failed, so a
// failure needs no entry of its own.
struct BatchOutcome {
  QSet<QString> succeeded;
  QSet<QString> cloudOnly;
};

// One "copyBatch" call; an empty batch answers two empty sets without a call.
QCoro::Task<BatchOutcome> copyBatch(QVariantList items, bool allowNetwork) {
  BatchOutcome outcome;
  if (items.isEmpty()) co_return outcome;
  QCoro::Task<QVariant> copying =
      callPhotoLibrary(photoLibrary::kCopyBatch,
                       QVariantMap{{QStringLiteral("items"), items}, {QStringLiteral("allowNetwork"), allowNetwork}});
  const QVariant reply = co_await copying;
  // With both sets empty, a null reply makes prepareLibraryCache count the whole batch as failed
  // and go on with the next one.
  if (isNullValue(reply)) co_return outcome;
  const QVariantMap map = mapElement(reply, QStringLiteral("copyBatch"));
  outcome.succeeded = textsOf(map.value(QStringLiteral("succeeded")), QStringLiteral("succeeded"));
  outcome.cloudOnly = textsOf(map.value(QStringLiteral("cloudOnly")), QStringLiteral("cloudOnly"));
  co_return outcome;
}

// What the batches of one export add up to.
struct ExportTally {
  // Counts the photos of finished batches whatever their result, so it equals the succeeded paths,
  // the failed and the cloud-only photos added together.
  qint64 done = 0;
  qint64 failed = 0;
  qint64 cloudOnlyCount = 0;
  qint64 cloudOnlyBytes = 0;
  QStringList succeededPaths;
};

// The export of a library read in place: every chosen file is there already.
void reportReadInPlace(const LibraryExport& request, const QList<MacosPhoto>& chosen) {
  const qint64 total = chosen.size();
  QStringList paths;
  paths.reserve(chosen.size());
  for (const MacosPhoto& photo : chosen) paths.append(photo.path);
  // The callbacks come in the same order as after a copying export, so a listener needs no special
  // case; only onReadInPlace is extra and comes last.
  if (request.onProgress) request.onProgress(0, total);
  if (request.onProgress) request.onProgress(total, total);
  if (request.onFinish) request.onFinish(total, 0);
  if (request.onCloudOnly) request.onCloudOnly(0, 0);
  if (request.include && request.onSucceeded) request.onSucceeded(paths);
  if (request.onReadInPlace) request.onReadInPlace(paths);
}

const QHash<QString, QString>& extensionsByUti() {
  // Built on the first call and then shared. The lookup in extensionFor compares an iterator with
  // cend(), which is valid only because both calls return this same table.
  static const QHash<QString, QString> table{
      {QStringLiteral("public.jpeg"), QStringLiteral("jpg")},
      {QStringLiteral("public.png"), QStringLiteral("png")},
      {QStringLiteral("public.heic"), QStringLiteral("heic")},
      {QStringLiteral("public.heif"), QStringLiteral("heic")},
      {QStringLiteral("public.tiff"), QStringLiteral("tiff")},
      {QStringLiteral("org.webmproject.webp"), QStringLiteral("webp")},
      {QStringLiteral("public.webp"), QStringLiteral("webp")},
      {QStringLiteral("com.microsoft.bmp"), QStringLiteral("bmp")},
  };
  return table;
}

}  // namespace

PhotoAccessStatus ApplePhotoLibrary::statusFromText(const QString& text) {
  if (text == u"authorized") return PhotoAccessStatus::authorized;
  if (text == u"limited") return PhotoAccessStatus::limited;
  if (text == u"restricted") return PhotoAccessStatus::restricted;
  if (text == u"notDetermined") return PhotoAccessStatus::notDetermined;
  return PhotoAccessStatus::denied;
}

QCoro::Task<PhotoAccessStatus> ApplePhotoLibrary::authorizationStatus() {
  return statusOf(photoLibrary::kAuthorizationStatus);
}

QCoro::Task<PhotoAccessStatus> ApplePhotoLibrary::requestAccess() { return statusOf(photoLibrary::kRequestAccess); }

QCoro::Task<std::optional<QString>> ApplePhotoLibrary::inPlaceFolder() {
  // Declared outside the try block because the checks below still need it after the handler; other
  // channel errors pass the handler and reach the caller.
  QVariant reply;
  try {
    QCoro::Task<QVariant> asking = callPhotoLibrary(photoLibrary::kLibraryFolder);
    reply = co_await asking;
  } catch (const platform::MethodNotImplementedException&) {
    co_return std::nullopt;  // a host without the method exports every library
  }
  if (isNullValue(reply)) co_return std::nullopt;
  if (reply.typeId() != QMetaType::QString) throw ReplyFormatError("libraryFolder: not a text");
  co_return reply.toString();
}

QCoro::Task<QList<MacosPhoto>> ApplePhotoLibrary::queryPhotos() {
  QCoro::Task<QVariant> querying = callPhotoLibrary(photoLibrary::kQueryPhotos);
  const QVariant reply = co_await querying;
  QList<MacosPhoto> photos;
  for (const QVariant& item : listOrEmpty(reply, QStringLiteral("queryPhotos"))) {
    photos.append(MacosPhoto::fromMap(mapElement(item, QStringLiteral("queryPhotos item"))));
  }
  co_return photos;
}

// The settings are taken by value because the coroutine suspends while the host answers and
// filters only afterwards; a reference could outlive the caller's object.
QCoro::Task<QList<MacosPhoto>> ApplePhotoLibrary::listLibrary(AppSettings settings) {
  QCoro::Task<QList<MacosPhoto>> querying = queryPhotos();
  QList<MacosPhoto> photos = co_await querying;
  photos.removeIf([&settings](const MacosPhoto& photo) { return !allows(settings, photo); });
  co_return photos;
}

QCoro::Task<QString> ApplePhotoLibrary::prepareLibraryCache(LibraryExport request) {
  // Two lists are needed: `allowed` passes the format test and decides which cache files stay,
  // while `chosen` also passes `include` and decides what is exported now.
  QList<MacosPhoto> allowed = request.assets;
  allowed.removeIf([&request](const MacosPhoto& photo) { return !allows(request.settings, photo); });
  QList<MacosPhoto> chosen = allowed;
  if (request.include) chosen.removeIf([&request](const MacosPhoto& photo) { return !request.include(photo); });
  const qint64 total = chosen.size();

  // Asked before cacheDirectory, so that a library read in place leaves no empty cache folder
  // behind.
  QCoro::Task<std::optional<QString>> locating = inPlaceFolder();
  const std::optional<QString> inPlace = co_await locating;
  if (inPlace) {
    reportReadInPlace(request, chosen);
    co_return *inPlace;
  }

  QCoro::Task<QString> making = cacheDirectory();
  const QString folder = co_await making;
  if (request.onProgress) request.onProgress(0, total);

  ExportTally tally;
  // The last batch may be shorter: 70 chosen photos go out as 32, 32 and 6, and progress reads 0,
  // 32, 64 and 70 of 70. With nothing chosen the loop is skipped, but the callbacks and the
  // pruning below still run.
  for (qsizetype start = 0; start < chosen.size(); start += kBatchSize) {
    // Leaves only the loop. Photos of the batches not started are counted neither as done nor as
    // failed, while onFinish still gets the full total.
    if (request.isCancelled && request.isCancelled()) break;
    const QList<MacosPhoto> batch = chosen.mid(start, kBatchSize);
    QVariantList items;
    for (const MacosPhoto& photo : batch) {
      items.append(QVariantMap{{QStringLiteral("id"), photo.id},
                               {QStringLiteral("destPath"), cacheFileFor(folder, photo)},
                               {QStringLiteral("expectedSize"), photo.size}});
    }
    // Batches are awaited one after the other. An exception from the channel ends the export here,
    // without the finishing callbacks and without pruning.
    QCoro::Task<BatchOutcome> copying = copyBatch(std::move(items), request.allowNetwork);
    const BatchOutcome outcome = co_await copying;
    for (const MacosPhoto& photo : batch) {
      // Success is tested first, so an id the host puts in both sets counts once, as succeeded.
      if (outcome.succeeded.contains(photo.id)) {
        tally.succeededPaths.append(cacheFileFor(folder, photo));
      } else if (outcome.cloudOnly.contains(photo.id)) {
        ++tally.cloudOnlyCount;
        tally.cloudOnlyBytes += photo.size;
      } else {
        ++tally.failed;
      }
    }
    tally.done += batch.size();
    if (request.onProgress) request.onProgress(tally.done, total);
  }

  if (request.onFinish) request.onFinish(total, tally.failed);
  if (request.onCloudOnly) request.onCloudOnly(tally.cloudOnlyCount, tally.cloudOnlyBytes);
  if (request.include && request.onSucceeded) request.onSucceeded(tally.succeededPaths);

  // Built from `allowed`, not from `chosen` or the succeeded paths: a photo outside this run's
  // `include` test, or one left over by a cancel, keeps the file an earlier export made. A photo
  // whose format has been switched off loses its file.
  QSet<QString> keptNames;
  for (const MacosPhoto& photo : allowed) keptNames.insert(cacheFileName(photo));
  QCoro::Task<> pruning = pruneCache(folder, keptNames);
  co_await pruning;
  co_return folder;
}

QCoro::Task<std::optional<QByteArray>> ApplePhotoLibrary::readBytes(QString assetId) {
  QCoro::Task<QVariant> reading = callPhotoLibrary(
      photoLibrary::kReadData, QVariantMap{{QStringLiteral("id"), assetId}, {QStringLiteral("allowNetwork"), false}});
  const QVariant reply = co_await reading;
  co_return optionalBytes(reply, QStringLiteral("readData"));
}

QCoro::Task<QHash<QString, QString>> ApplePhotoLibrary::originalFilenames(QStringList assetIds) {
  QHash<QString, QString> found;
  if (assetIds.isEmpty()) co_return found;
  QCoro::Task<QVariant> asking =
      callPhotoLibrary(photoLibrary::kOriginalFilenames, QVariantMap{{QStringLiteral("ids"), assetIds}});
  const QVariant reply = co_await asking;
  if (isNullValue(reply)) co_return found;
  const QVariantMap answered = mapElement(reply, QStringLiteral("originalFilenames"));
  // Ids without a usable name are simply absent from the map, so a caller has to expect gaps.
  for (auto entry = answered.cbegin(); entry != answered.cend(); ++entry) {
    if (entry->typeId() == QMetaType::QString && !entry->toString().isEmpty())
      found.insert(entry.key(), entry->toString());
  }
  co_return found;
}

QCoro::Task<bool> ApplePhotoLibrary::deleteAssets(QStringList assetIds) {
  if (assetIds.isEmpty()) co_return true;
  QCoro::Task<QVariant> deleting =
      callPhotoLibrary(photoLibrary::kDeleteAssets, QVariantMap{{QStringLiteral("ids"), assetIds}});
  const QVariant reply = co_await deleting;
  // The type is tested first because QVariant::toBool also converts numbers and texts; a reply of
  // 1 must not pass as a confirmed deletion.
  co_return reply.typeId() == QMetaType::Bool&& reply.toBool();
}

QString ApplePhotoLibrary::cacheFolderPath() { return appSupportFolderOrDefault() + u'/' + kCacheFolder; }

QCoro::Task<QString> ApplePhotoLibrary::cacheDirectory() { return makeCacheFolder(cacheFolderPath()); }

// Works on the result of extensionFor, so a known uti outweighs the file name: uti "public.png"
// with the name "a.jpg" is tested against enablePng.
bool ApplePhotoLibrary::allows(const AppSettings& settings, const MacosPhoto& asset) {
  const QString extension = extensionFor(asset);
  if (extension == u"jpg" || extension == u"jpeg") return settings.enableJpeg;
  if (extension == u"png") return settings.enablePng;
  if (extension == u"heic" || extension == u"heif") return settings.enableHeic;
  if (extension == u"tiff" || extension == u"tif") return settings.enableTiff;
  if (extension == u"webp") return settings.enableWebp;
  if (extension == u"bmp") return settings.enableBmp;
  // Reached only when the extension matched none of the formats above, as with "cr2". A non-empty
  // path marks a photo that is read in place.
  if (asset.uti == u"public.camera-raw-image") return !asset.path.isEmpty() && settings.enableRaw;
  return false;
}

QString ApplePhotoLibrary::extensionFor(const MacosPhoto& asset) {
  const auto known = extensionsByUti().constFind(asset.uti);
  if (known != extensionsByUti().cend()) return *known;
  const qsizetype dot = asset.filename.lastIndexOf(u'.');
  // For a uti outside the table, "IMG_1.GIF" gives "gif"; a name without a dot, or one ending in a
  // dot, gives an empty text and so "jpg" below.
  const QString extension = dot < 0 ? QString() : asset.filename.mid(dot + 1).toLower();
  return extension.isEmpty() ? QStringLiteral("jpg") : extension;
}

// The "/" has to go because the id becomes a single file name: "AB12/L0/001" turns into
// "AB12_L0_001". An id holding "_" itself would not come back unchanged from decodeIdentifier.
QString ApplePhotoLibrary::encodeIdentifier(QString id) { return id.replace(u'/', u'_'); }

QString ApplePhotoLibrary::decodeIdentifier(QString encoded) { return encoded.replace(u'_', u'/'); }

QString ApplePhotoLibrary::cacheFileName(const MacosPhoto& asset) {
  return encodeIdentifier(asset.id) + u'.' + extensionFor(asset);
}

QString ApplePhotoLibrary::cacheFileFor(const QString& folder, const MacosPhoto& asset) {
  return folder + u'/' + cacheFileName(asset);
}

std::optional<QString> ApplePhotoLibrary::assetIdFromCachePath(const QString& path) {
  // completeBaseName cuts only the last suffix, so an id with dots in it stays whole:
  // "AB12_L0_001.heic" gives "AB12_L0_001", then "AB12/L0/001".
  const QString stem = QFileInfo(path).completeBaseName();
  if (!stem.contains(u'_')) return std::nullopt;
  return decodeIdentifier(stem);
}

bool ApplePhotoLibrary::isPhotoLibraryCachePath(const QString& path) {
  return liesDirectlyInSupportFolder(path, kCacheFolder);
}

}  // namespace tovrin::app
