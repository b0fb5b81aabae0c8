/*
 * Serves a photo library described by a JSON file in a folder. contents() compares the file's
 * stamp with the last one and parses the file again only when they differ; the status and fetch
 * calls answer from the immutable snapshot it returns, so a reload does not disturb a reader.
 * deleteAssets goes past that cache: it reads the file, writes it back without the doomed assets,
 * then moves their files into the bin, and the changed stamp makes the next call reload. mutex_
 * guards the snapshot and its stamp, deletionMutex_ keeps deletions apart.
 */
#include "platform/simulated_photo_library.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tovrin::platform {

// The parsed library. The defaults stand for whatever the file leaves out, so a configured folder
// without a library.json is an authorized, empty library.
struct SimulatedPhotoLibrary::Contents {
  QString authorization = QStringLiteral("authorized");
  QString requestAnswer = QStringLiteral("authorized");
  bool declineDeletion = false;
  QList<PhotoAsset> assets;        // oldest creation first
  QHash<QString, qsizetype> byId;  // index into `assets`
};

// What tells that library.json changed: a rewrite through a renamed file changes the
// inode, an edit in place the time or size.
struct SimulatedPhotoLibrary::FileStamp {
  // A missing file has a stamp too, all defaults, so its empty contents are cached until the file
  // appears.
  bool exists = false;
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = 0;
  qint64 modifiedNanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

namespace {

using Contents = SimulatedPhotoLibrary::Contents;

const QString kAuthorizationKey = QStringLiteral("authorization");
const QString kRequestAccessKey = QStringLiteral("requestAccess");
const QString kDeclineDeletionKey = QStringLiteral("declineDeletion");
// This key and the next are used both in parsing and in the rewrite by deleteAssets, which must
// agree on them.
const QString kAssetsKey = QStringLiteral("assets");
const QString kIdKey = QStringLiteral("id");

// The value of `value` when it is a whole number that fits 64 bits.
std::optional<qint64> wholeNumber(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  // The bound lies below 2^63, about 9.22e18, so the cast below cannot overflow. 3.0 passes, 3.5
  // does not.
  if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.0e18) return std::nullopt;
  // Reads the stored integer itself, since a double rounds above 2^53: 9007199254740993 would
  // otherwise come back as 9007199254740992.
  return value.toInteger(static_cast<qint64>(number));
}

// The value of `value` when it is a whole number that fits an int.
std::optional<int> smallWholeNumber(const QJsonValue& value) {
  const std::optional<qint64> number = wholeNumber(value);
  // Tested before the cast, which would otherwise cut a large number down to some unrelated int.
  if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

// A date of the file; one out of range counts as missing, like one that is no number.
std::optional<double> seconds(const QJsonValue& value) {
  if (!value.isDouble() || !isUnixSeconds(value.toDouble())) return std::nullopt;
  return value.toDouble();
}

// A missing key and a value that is not text both read as the empty text.
QString textOf(const QJsonObject& object, const QString& key) { return object.value(key).toString(); }

PhotoResource parseResource(const QJsonObject& object, const QDir& folder) {
  PhotoResource resource;
  resource.type = smallWholeNumber(object.value(QStringLiteral("type"))).value_or(0);
  const QString file = textOf(object, QStringLiteral("file"));
  // A relative path is taken from the library folder, an absolute one stays. Cleaning resolves
  // "..", which the prefix tests in moveFilesAside depend on: "a/../../x.jpg" must not look as if
  // it lay inside.
  resource.file = file.isEmpty() ? QString() : QDir::cleanPath(folder.filePath(file));
  resource.uti = textOf(object, QStringLiteral("uti"));
  resource.filename = textOf(object, QStringLiteral("filename"));
  resource.reportedSize = wholeNumber(object.value(QStringLiteral("size")));
  const QJsonValue local = object.value(QStringLiteral("local"));
  // Anything but true or false leaves the field at its default.
  if (local.isBool()) resource.locallyAvailable = local.toBool();
  return resource;
}

// "a_b" is no valid id; parseContents leaves such an asset out and counts it.
bool isValidId(const QString& id) { return !id.isEmpty() && !id.contains(QLatin1Char('_')); }

std::optional<PhotoAsset> parseAsset(const QJsonObject& object, const QDir& folder) {
  PhotoAsset asset;
  asset.id = textOf(object, kIdKey);
  if (!isValidId(asset.id)) return std::nullopt;
  asset.created = seconds(object.value(QStringLiteral("created")));
  asset.modified = seconds(object.value(QStringLiteral("modified")));
  const QJsonArray resources = object.value(QStringLiteral("resources")).toArray();
  asset.resources.reserve(resources.size());
  for (const QJsonValue& resource : resources) {
    // An entry that is no object is dropped, but the asset stays, even with no resources left.
    if (resource.isObject()) asset.resources.append(parseResource(resource.toObject(), folder));
  }
  return asset;
}

Contents parseContents(const QJsonObject& root, const QString& folder) {
  Contents contents;
  const QJsonValue authorization = root.value(kAuthorizationKey);
  if (authorization.isString()) contents.authorization = authorization.toString();
  const QJsonValue requestAnswer = root.value(kRequestAccessKey);
  if (requestAnswer.isString()) contents.requestAnswer = requestAnswer.toString();
  contents.declineDeletion = root.value(kDeclineDeletionKey).toBool(false);

  const QDir dir(folder);
  const QJsonArray assets = root.value(kAssetsKey).toArray();
  contents.assets.reserve(assets.size());
  qsizetype skipped = 0;
  QSet<QString> seen;
  seen.reserve(assets.size());
  for (const QJsonValue& value : assets) {
    // A value that is no object becomes an empty one, has no id and is skipped. Of several assets
    // with one id, the first in the file is kept.
    std::optional<PhotoAsset> asset = parseAsset(value.toObject(), dir);
    if (!asset || seen.contains(asset->id)) {
      ++skipped;
      continue;
    }
    seen.insert(asset->id);
    contents.assets.append(std::move(*asset));
  }
  if (skipped > 0) qWarning("photo library: %lld assets without a valid, unique id skipped", qint64(skipped));

  std::stable_sort(contents.assets.begin(), contents.assets.end(), [](const PhotoAsset& a, const PhotoAsset& b) {
    // Undated assets come before dated ones: dates 5, none, 2 are sorted as none, 2, 5. The stable
    // sort leaves equals in file order.
    if (a.created.has_value() != b.created.has_value()) return !a.created.has_value();
    return a.created.value_or(0) < b.created.value_or(0);
  });
  contents.byId.reserve(contents.assets.size());
  // Indexed only after the sort, which would have made earlier positions wrong.
  for (qsizetype i = 0; i < contents.assets.size(); ++i) contents.byId.insert(contents.assets[i].id, i);
  return contents;
}

// The document in `bytes`, the contents of library.json at `path`; an empty one when they
// are malformed.
QJsonObject rootOf(const QByteArray& bytes, const QString& path) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    qWarning("photo library: %s is not a JSON object: %s", qPrintable(path), qPrintable(error.errorString()));
    return {};
  }
  return document.object();
}

// The document of library.json; an empty one when it is missing or malformed.
QJsonObject readRoot(const QString& path) {
  QFile file(path);
  // A missing file is an ordinary empty library and gives no warning, unlike one that cannot be
  // read.
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning("photo library: %s cannot be read: %s", qPrintable(path), qPrintable(file.errorString()));
    return {};
  }
  return rootOf(file.readAll(), path);
}

SimulatedPhotoLibrary::FileStamp stampOf(const QString& path) {
  struct stat status {};
  // Any failure of stat, not just a missing file, gives the default stamp.
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return {};
  return {true, status.st_dev, status.st_ino, status.st_size,
          qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

}  // namespace

SimulatedPhotoLibrary::SimulatedPhotoLibrary(std::optional<QString> folder) : folder_(std::move(folder)) {}

// Defined here, where FileStamp is complete, as deleting the stamp needs its full type.
SimulatedPhotoLibrary::~SimulatedPhotoLibrary() = default;

std::shared_ptr<SimulatedPhotoLibrary> SimulatedPhotoLibrary::fromEnvironment(const Environment& environment) {
  std::optional<QString> folder = environment.value(QString::fromLatin1(kFolderVariable));
  // The empty text means no folder, the state in which the library answers "restricted".
  if (folder && folder->isEmpty()) folder.reset();
  return std::make_shared<SimulatedPhotoLibrary>(std::move(folder));
}

QString SimulatedPhotoLibrary::libraryFilePath() const {
  // Callers must have checked `folder_` first; it is dereferenced without a test.
  return QDir(*folder_).filePath(QString::fromLatin1(kLibraryFile));
}

std::shared_ptr<const SimulatedPhotoLibrary::Contents> SimulatedPhotoLibrary::contents() const {
  if (!folder_) {
    static const auto none = std::make_shared<const Contents>();
    return none;
  }
  const QString path = libraryFilePath();
  // Taken before the file is read. If the file changes in between, newer contents are kept under
  // an older stamp and the next call just reloads; the other order could keep old contents under
  // the new stamp.
  const FileStamp stamp = stampOf(path);
  {
    QMutexLocker lock(&mutex_);
    // `stamp_` is set together with `contents_` under the lock, so it can be dereferenced once
    // `contents_` is there.
    if (contents_ && *stamp_ == stamp) return contents_;
  }
  // Parsed outside the lock so that other callers do not wait for the file. Two threads may both
  // parse it; the last to finish sets the cache.
  auto loaded = std::make_shared<const Contents>(parseContents(readRoot(path), *folder_));
  QMutexLocker lock(&mutex_);
  contents_ = loaded;
  stamp_ = std::make_unique<FileStamp>(stamp);
  return loaded;
}

namespace {

// A configured status text as the system would answer it: unknown texts read as "denied".
QString knownStatus(const QString& configured) {
  static const QStringList known = {QStringLiteral("notDetermined"), QStringLiteral("restricted"),
                                    QStringLiteral("denied"), QStringLiteral("authorized"), QStringLiteral("limited")};
  return known.contains(configured) ? configured : QStringLiteral("denied");
}

}  // namespace

QString SimulatedPhotoLibrary::authorizationStatus() const {
  if (!folder_) return QStringLiteral("restricted");
  return knownStatus(contents()->authorization);
}

QString SimulatedPhotoLibrary::requestAccess() const {
  if (!folder_) return QStringLiteral("restricted");
  // One snapshot supplies both texts, so a change of the file in between cannot mix two versions.
  const std::shared_ptr<const Contents> current = contents();
  const QString status = knownStatus(current->authorization);
  // Only an undecided library gives the configured answer; a settled status is returned as it is.
  // The answer is not stored, so authorizationStatus still says "notDetermined" afterwards.
  if (status != QLatin1String("notDetermined")) return status;
  return knownStatus(current->requestAnswer);
}

QList<PhotoAsset> SimulatedPhotoLibrary::fetchAssets() const { return contents()->assets; }

QList<PhotoAsset> SimulatedPhotoLibrary::parseAssets(const QByteArray& libraryJson, const QString& folder) {
  // The path only names the file in a warning; nothing is read from it.
  const QString path = QDir(folder).filePath(QString::fromLatin1(kLibraryFile));
  return parseContents(rootOf(libraryJson, path), folder).assets;
}

std::optional<PhotoAsset> SimulatedPhotoLibrary::fetchAsset(const QString& id) const {
  const std::shared_ptr<const Contents> current = contents();
  const auto found = current->byId.constFind(id);
  if (found == current->byId.constEnd()) return std::nullopt;
  return current->assets[*found];
}

SimulatedPhotoLibrary::Deletion SimulatedPhotoLibrary::deleteAssets(const QStringList& ids) {
  if (!folder_) return Deletion::noneFound;
  // Held over the whole read, change and write. Otherwise two deletions could start from the same
  // file, and the second write would bring back what the first removed.
  QMutexLocker deletion(&deletionMutex_);
  const QString path = libraryFilePath();
  // Read straight from the file, because the rewrite needs the whole document and not just the
  // parsed part.
  QJsonObject root = readRoot(path);
  const Contents current = parseContents(root, *folder_);

  QSet<QString> doomed;
  QList<PhotoAsset> deleted;
  for (const QString& id : ids) {
    const auto found = current.byId.constFind(id);
    // Unknown and repeated ids are passed over: "a", "a", "x" with only "a" in the library deletes
    // one asset.
    if (found == current.byId.constEnd() || doomed.contains(id)) continue;
    doomed.insert(id);
    deleted.append(current.assets[*found]);
  }
  // Tested before the refusal, so a library that declines deletion still answers noneFound for
  // unknown ids.
  if (deleted.isEmpty()) return Deletion::noneFound;
  if (current.declineDeletion) return Deletion::declined;

  QJsonArray kept;
  for (const QJsonValue& asset : root.value(kAssetsKey).toArray()) {
    // Filters the raw values, so fields and entries that the parser ignores survive the rewrite.
    // Entries that repeat a doomed id go as well.
    if (!doomed.contains(asset.toObject().value(kIdKey).toString())) kept.append(asset);
  }
  root.insert(kAssetsKey, kept);
  // The new text replaces the old file only at commit(), so a failure leaves the library as it
  // was, with the photo files not yet touched.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit()) {
    qWarning("photo library: %s cannot be rewritten: %s", qPrintable(path), qPrintable(file.errorString()));
    return Deletion::failed;
  }

  // The assets are gone from the library now; their files only follow them into the bin.
  for (const PhotoAsset& asset : deleted) moveFilesAside(asset);
  // A file that could not be moved has only caused a warning; the answer is the same.
  return Deletion::deleted;
}

void SimulatedPhotoLibrary::moveFilesAside(const PhotoAsset& asset) const {
  const QDir folder(*folder_);
  // The closing slash keeps "/photos-old/a.jpg" from counting as inside "/photos".
  const QString inside = folder.path() + QLatin1Char('/');
  const QDir bin(folder.filePath(QString::fromLatin1(kRecentlyDeletedFolder)));
  for (const PhotoResource& resource : asset.resources) {
    // Files outside the folder are not the library's to move; those in the bin are there.
    if (!resource.file.startsWith(inside) || resource.file.startsWith(bin.path() + QLatin1Char('/'))) continue;
    // The path below the folder is kept in the bin, so "trip/a.jpg" lands in its own "trip" there.
    const QString plain = bin.filePath(folder.relativeFilePath(resource.file));
    QString target = plain;
    // QFile::rename does not overwrite, so a free name is sought first: "a.jpg", then "a.jpg.2",
    // then "a.jpg.3".
    for (int copy = 2; QFileInfo::exists(target); ++copy) target = plain + QStringLiteral(".%1").arg(copy);
    // The rename does not create folders, so the target's folder must exist by then.
    QDir().mkpath(QFileInfo(target).path());
    if (!QFile::rename(resource.file, target)) {
      qWarning("photo library: %s could not move into %s", qPrintable(resource.file), kRecentlyDeletedFolder);
    }
  }
}

}  // namespace tovrin::platform
