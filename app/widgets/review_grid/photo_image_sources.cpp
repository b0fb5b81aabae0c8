/*
 * Decides which images of a photo to load ahead of its large view and keeps the latest of them
 * wanted. precachePhotoForDisplay() hands the thumbnail key to the loader's Warmer at once, then
 * the full-size key after a file check on the background pool.
 */
#include "widgets/review_grid/photo_image_sources.h"

#include <qcoro/qcorofuture.h>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QtConcurrent>
#include <array>

#include "utils/background_pool.h"
#include "widgets/review_grid/image_loader.h"

namespace tovrin::app {

namespace {

// The neighbours warmed last, one list per loader, kept wanted until newer ones push them out.
class Warmer final : public QObject {
 public:
  static constexpr int kKept = 8;

  static Warmer& of(ImageLoader& loader) {
    static QHash<ImageLoader*, Warmer*> warmers;
    Warmer*& warmer = warmers[&loader];
    if (warmer == nullptr) warmer = new Warmer(loader);
    return *warmer;
  }

  void warm(const ImageKey& key) {
    // A key warmed again moves to the front instead of taking a second place; a ninth distinct key
    // pushes out the one warmed longest ago.
    keys_.removeAll(key);
    keys_.prepend(key);
    while (keys_.size() > kKept) keys_.removeLast();
    if (loader_) loader_->want(this, keys_);
  }

 private:
  explicit Warmer(ImageLoader& loader) : QObject(&loader), loader_(&loader) {}

  QPointer<ImageLoader> loader_;
  QList<ImageKey> keys_;
};

}  // namespace

bool isRawExtension(QStringView path) {
  static const std::array<QStringView, 9> raw{u".nef", u".cr2", u".arw", u".dng", u".rw2",
                                              u".orf", u".pef", u".raf", u".cr3"};
  const qsizetype slash = path.lastIndexOf(u'/');
  const qsizetype dot = path.lastIndexOf(u'.');
  // A dot before the last slash belongs to a folder: "/x.nef/photo" has no extension and is not
  // RAW.
  if (dot < 0 || dot < slash) return false;
  const QString extension = path.mid(dot).toString().toLower();
  return std::find(raw.begin(), raw.end(), QStringView(extension)) != raw.end();
}

QCoro::Task<> precachePhotoForDisplay(bridge::PhotoDto photo, bool full, ImageLoader& loader) {
  QPointer<ImageLoader> alive(&loader);
  if (photo.thumbnailPath) Warmer::of(loader).warm(placeholderImageKey(QString::fromStdString(*photo.thumbnailPath)));
  const QString path = QString::fromStdString(photo.path);
  // The thumbnail is already under way here, for RAW files too.
  if (!full || isRawExtension(path)) co_return;
  auto checking = QtConcurrent::run(&backgroundPool(), [path] { return QFileInfo::exists(path); });
  const bool exists = co_await checking;
  // The loader may have been destroyed during the check, so `loader` must not be used after the
  // await.
  if (!alive || !exists) co_return;
  Warmer::of(*alive).warm(fullImageKey(path));
}

QCoro::Task<> precachePhotoForDisplay(bridge::PhotoDto photo, bool full) {
  return precachePhotoForDisplay(std::move(photo), full, ImageLoader::instance());
}

}  // namespace tovrin::app
