/*
 * Lists the photo files below one folder and serves them as assets. fetchAssets works in stages:
 * walk collects paths, sizes and times, readTakenDates adds the EXIF dates in parallel, and
 * assetOf turns the results into assets, which are then sorted. The outcome also replaces the
 * listing kept under mutex_, from which fetchAsset answers by id, so a change on disk shows there
 * only after another fetchAssets.
 */
#include "platform/pictures_library.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/exif_original_date.h"
#include "platform/pictures_folder.h"
#include "platform/simulated_photo_library.h"

namespace tovrin::platform {

namespace {

constexpr unsigned kMaxReaderThreads = 8;

// One photo file the walk found, before its date is read.
struct FoundFile {
  QString relativePath;
  QString extension;
  qint64 size = 0;
  double modified = 0;
  std::optional<qint64> taken;
};

bool isHidden(const char* name) { return name[0] == '.'; }

// The type of the entry `name` in the open folder `folder`, without following a link.
unsigned char typeOf(int folder, const dirent& entry) {
  // Some file systems leave the type unknown; only then is the extra stat call made.
  if (entry.d_type != DT_UNKNOWN) return entry.d_type;
  struct stat status {};
  if (::fstatat(folder, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
  if (S_ISDIR(status.st_mode)) return DT_DIR;
  if (S_ISREG(status.st_mode)) return DT_REG;
  return DT_UNKNOWN;
}

QString extensionOf(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  // "a.b.JPG" gives "jpg"; a name without a dot, or with its only dot in front, has no extension.
  return dot <= 0 ? QString() : name.mid(dot + 1).toLower();
}

// Every photo file below `root`, depth first, with its size and modification time. Folders
// that cannot be read are left out.
std::vector<FoundFile> walk(const QString& root) {
  std::vector<FoundFile> found;
  // A stack of paths instead of recursion: one folder is closed before the next is opened, so a
  // deep tree does not use up file descriptors. The empty path stands for the root itself.
  std::vector<QString> pending{QString()};  // relative folder paths still to list
  const QByteArray rootBytes = QFile::encodeName(root);
  while (!pending.empty()) {
    const QString relative = pending.back();
    pending.pop_back();
    const QByteArray path = relative.isEmpty() ? rootBytes : rootBytes + '/' + QFile::encodeName(relative);
    DIR* dir = ::opendir(path.constData());
    if (dir == nullptr) continue;
    // The descriptor belongs to `dir` and ends with closedir, so it must not be closed separately.
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
      if (isHidden(entry->d_name)) continue;
      const QString name = QFile::decodeName(entry->d_name);
      const QString child = relative.isEmpty() ? name : relative + u'/' + name;
      const unsigned char type = typeOf(fd, *entry);
      if (type == DT_DIR) {
        pending.push_back(child);
        continue;
      }
      if (type != DT_REG) continue;  // links and anything else are not taken
      const QString extension = extensionOf(name);
      if (PicturesLibrary::utiOf(extension).isEmpty()) continue;
      struct stat status {};
      // A file that vanished since readdir named it is passed over.
      if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
      found.push_back({child, extension, qint64(status.st_size),
                       double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9, std::nullopt});
    }
    ::closedir(dir);
  }
  return found;
}

std::optional<qint64> readTakenDate(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return exifOriginalDate(file.read(kExifHeadBytes));
}

// Reads the EXIF dates of `files` on several threads: the listing's time is in these reads.
void readTakenDates(const QString& root, std::vector<FoundFile>& files) {
  // The counter hands each index to one thread, so the threads write to different elements and
  // need no lock. The vector must not change size while they run.
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i = next++; i < files.size(); i = next++)
      files[i].taken = readTakenDate(root + u'/' + files[i].relativePath);
  };
  // hardware_concurrency may answer 0 when it cannot tell, which becomes 1; 16 cores become 8.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxReaderThreads);
  std::vector<std::thread> readers;
  // Counting starts at 1 because the calling thread works too: three files on eight cores start
  // two helpers, and an empty listing starts none.
  for (unsigned i = 1; i < threads && i < files.size(); ++i) readers.emplace_back(work);
  work();
  // The helpers use this function's locals by reference, so they must end before it returns.
  for (std::thread& reader : readers) reader.join();
}

PhotoAsset assetOf(const QString& root, const FoundFile& file) {
  PhotoResource resource;
  resource.type = kPhotoResourceType;
  resource.file = root + u'/' + file.relativePath;
  resource.uti = PicturesLibrary::utiOf(file.extension);
  resource.filename = file.relativePath.mid(file.relativePath.lastIndexOf(u'/') + 1);
  resource.reportedSize = file.size;
  resource.locallyAvailable = true;
  PhotoAsset asset;
  asset.id = PicturesLibrary::idOf(file.relativePath);
  // Set in either case, which the sort in fetchAssets relies on when it dereferences `created`.
  asset.created = file.taken ? double(*file.taken) : file.modified;
  asset.modified = file.modified;
  asset.resources = {resource};
  return asset;
}

}  // namespace

PicturesLibrary::PicturesLibrary(QString folder) : folder_(std::move(folder)) {}

QString PicturesLibrary::idOf(const QString& relativePath) {
  // Only the relative path is hashed: moving the whole folder keeps the ids, renaming a file
  // inside it changes that file's id.
  return QString::fromLatin1(QCryptographicHash::hash(relativePath.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Doubles as the filter of walk, which drops a file whose answer is empty. The lookup is
// case-sensitive, so callers pass what extensionOf has lowered.
QString PicturesLibrary::utiOf(const QString& extension) {
  static const QHash<QString, QString> types{
      {QStringLiteral("jpg"), QStringLiteral("public.jpeg")},
      {QStringLiteral("jpeg"), QStringLiteral("public.jpeg")},
      {QStringLiteral("png"), QStringLiteral("public.png")},
      {QStringLiteral("heic"), QStringLiteral("public.heic")},
      {QStringLiteral("heif"), QStringLiteral("public.heif")},
      {QStringLiteral("tif"), QStringLiteral("public.tiff")},
      {QStringLiteral("tiff"), QStringLiteral("public.tiff")},
      {QStringLiteral("webp"), QStringLiteral("org.webmproject.webp")},
      {QStringLiteral("bmp"), QStringLiteral("com.microsoft.bmp")},
  };
  static const QStringList raw{QStringLiteral("nef"), QStringLiteral("cr2"), QStringLiteral("cr3"),
                               QStringLiteral("arw"), QStringLiteral("dng"), QStringLiteral("rw2"),
                               QStringLiteral("orf"), QStringLiteral("pef"), QStringLiteral("raf")};
  if (raw.contains(extension)) return QStringLiteral("public.camera-raw-image");
  return types.value(extension);
}

QString PicturesLibrary::authorizationStatus() const {
  const QByteArray path = QFile::encodeName(folder_);
  struct stat status {};
  // stat follows links, so the folder itself may be a link to a folder, unlike the entries below
  // it. An empty path fails here as well.
  if (::stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) return QStringLiteral("restricted");
  // Reading lists the names; the execute permission is what lets the files inside be reached.
  if (::access(path.constData(), R_OK | X_OK) != 0) return QStringLiteral("denied");
  return QStringLiteral("authorized");
}

QList<PhotoAsset> PicturesLibrary::fetchAssets() const {
  std::vector<FoundFile> files = walk(folder_);
  readTakenDates(folder_, files);
  QList<PhotoAsset> assets;
  assets.reserve(qsizetype(files.size()));
  for (const FoundFile& file : files) assets.append(assetOf(folder_, file));
  std::sort(assets.begin(), assets.end(), [](const PhotoAsset& a, const PhotoAsset& b) {
    if (*a.created != *b.created) return *a.created < *b.created;
    // readdir promises no order, so equal dates are settled by path to keep the listing stable
    // between runs.
    return a.resources.first().file < b.resources.first().file;
  });
  // The index is built before the lock is taken, which then covers just the swap. The old listing
  // ends up in `byId` and is freed after the lock is released.
  QHash<QString, PhotoAsset> byId;
  byId.reserve(assets.size());
  for (const PhotoAsset& asset : assets) byId.insert(asset.id, asset);
  QMutexLocker lock(&mutex_);
  lastListing_.swap(byId);
  listed_ = true;
  return assets;
}

std::optional<PhotoAsset> PicturesLibrary::fetchAsset(const QString& id) const {
  {
    QMutexLocker lock(&mutex_);
    if (listed_) {
      // Once there is a listing, an unknown id gets nothing at once, without another walk.
      const auto found = lastListing_.constFind(id);
      return found == lastListing_.constEnd() ? std::nullopt : std::optional(*found);
    }
  }
  // Called without the lock, as fetchAssets takes the same non-recursive mutex. Two threads
  // arriving together may both walk the folder; the later listing stays.
  fetchAssets();
  QMutexLocker lock(&mutex_);
  const auto found = lastListing_.constFind(id);
  return found == lastListing_.constEnd() ? std::nullopt : std::optional(*found);
}

PhotoLibrary::Deletion PicturesLibrary::deleteAssets(const QStringList&) { return Deletion::declined; }

std::shared_ptr<PhotoLibrary> photoLibraryFor(const Environment& environment) {
  if (environment.contains(QString::fromLatin1(SimulatedPhotoLibrary::kFolderVariable))) {
    return SimulatedPhotoLibrary::fromEnvironment(environment);
  }
  // Without HOME the folder is the empty text, which reports "restricted" and lists no assets.
  return std::make_shared<PicturesLibrary>(picturesFolder(environment).value_or(QString()));
}

}  // namespace tovrin::platform
