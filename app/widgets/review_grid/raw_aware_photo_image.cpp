/*
 * Runs a small state machine: source_ says where the large image comes from, phase_ whether it is
 * loading, ready or failed, and showing() derives from these and the thumbnail's state what to
 * draw. RAW previews and library bytes go through loadBytes(), which decodes them itself; plain
 * files go through the shared ImageLoader and come back in onImageLoaded(). Both ways end in
 * setReady() or setFailed(), which set the phase before calling refresh(). The static coroutines
 * hold the view by QPointer and must test it after an await before touching a member.
 */
#include "widgets/review_grid/raw_aware_photo_image.h"

#include <qcoro/qcorofuture.h>
#include <QFileInfo>
#include <QPainter>
#include <QtConcurrent>

#include "packages/ui_kit/spinner.h"
#include "services/analysis/library_client.h"
#include "services/photos/photo_byte_cache.h"
#include "services/photos/photo_cache_files.h"
#include "services/photos/photo_sources.h"
#include "utils/background_pool.h"
#include "utils/detached_task.h"
#include "widgets/review_grid/image_decoding.h"
#include "widgets/review_grid/image_loader.h"
#include "widgets/review_grid/photo_image_sources.h"
#include "widgets/review_grid/unavailable_notice.h"

namespace tovrin::app {

namespace {

constexpr int kSpinnerMargin = 32;

// The RAW file's embedded preview, none when the library gives no bytes; its error reaches
// the caller.
QCoro::Task<std::optional<QByteArray>> rawPreview(LibraryClient* library, std::string path) {
  auto extracting = library->extractRawPreviewBytes(path);
  const std::vector<uint8_t> bytes = co_await extracting;
  if (bytes.empty()) co_return std::nullopt;
  // Copies the bytes, since the vector ends with this coroutine.
  const std::optional<QByteArray> preview(
      QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
  co_return preview;
}

// Keeps a viewed export in the cache, which is trimmed oldest first; a failure changes nothing.
QCoro::Task<> touchQuietly(QString path) {
  try {
    auto touching = touchCacheFile(path);
    co_await touching;
  } catch (const std::exception&) {
  }
}

}  // namespace

RawAwarePhotoImage::RawAwarePhotoImage(bridge::PhotoDto photo, LibraryClient& library, PhotoSources& sources,
                                       QWidget* parent)
    : RawAwarePhotoImage(std::move(photo), library, sources, ImageLoader::instance(), parent) {}

RawAwarePhotoImage::RawAwarePhotoImage(bridge::PhotoDto photo, LibraryClient& library, PhotoSources& sources,
                                       ImageLoader& loader, QWidget* parent)
    : QWidget(parent),
      photo_(std::move(photo)),
      library_(library),
      sources_(sources),
      loader_(loader),
      spinner_(new Spinner(this)),
      notice_(new UnavailableNotice(this)) {
  setObjectName(QStringLiteral("photoViewer.image"));
  spinner_->setColour(QColor(255, 255, 255, 138));  // white at 54 %
  spinner_->hide();
  notice_->hide();
  // Leaves room for the spinner and its margin on all sides.
  setMinimumSize(Spinner::kSize + 2 * kSpinnerMargin, Spinner::kSize + 2 * kSpinnerMargin);
  // Connected before the first request below, so that no answer is missed. The signal also brings
  // keys that other users of the loader asked for.
  connect(&loader_, &ImageLoader::loaded, this, &RawAwarePhotoImage::onImageLoaded);
  const QString path = QString::fromStdString(photo_.path);
  if (isRawExtension(path)) {
    // The extraction starts with the view, once.
    source_ = Source::rawPreview;
    sourceChosen_ = true;
    detach(loadBytes(this, rawPreview(&library_, photo_.path)));
  } else {
    detach(chooseAndLoad(this));
  }
  // Asks for the thumbnail; a plain file's full-size key joins once chooseAndLoad() has settled
  // the source.
  requestImages();
  refresh();
}

// Withdraws this view's requests from the loader, which is shared with others.
RawAwarePhotoImage::~RawAwarePhotoImage() { loader_.forget(this); }

QCoro::Task<> RawAwarePhotoImage::chooseAndLoad(QPointer<RawAwarePhotoImage> view) {
  const QString path = QString::fromStdString(view->photo_.path);
  auto checking = QtConcurrent::run(&backgroundPool(), [path] { return QFileInfo::exists(path); });
  const bool exists = co_await checking;
  if (!view) co_return;
  const bool libraryCopy = isKnownCachePath(path);
  view->sourceChosen_ = true;
  // A missing file that is no library copy is not caught here: it goes on as a plain file.
  if (!exists && libraryCopy) {
    // Trimmed from the export cache: the bytes come from the library through the byte cache.
    view->source_ = Source::libraryBytes;
    view->refresh();
    auto loading = loadBytes(view, view->sources_.photoBytes(path));
    co_await loading;
    co_return;
  }
  // Detached, so that updating the file's time does not delay the image.
  if (exists && libraryCopy) detach(touchQuietly(path));
  view->source_ = Source::file;
  // An image already loaded, by warming for instance, is shown without a new request.
  if (auto image = view->loader_.image(fullImageKey(path))) {
    view->setReady(*image);
    co_return;
  }
  if (view->loader_.hasFailed(fullImageKey(path))) {
    // Known not to decode: the loader will not try it again.
    view->setFailed();
    co_return;
  }
  view->requestImages();
  view->refresh();
}

// Takes a task for the bytes, so that RAW extraction and the library read share the same error
// handling and decoding.
QCoro::Task<> RawAwarePhotoImage::loadBytes(QPointer<RawAwarePhotoImage> view,
                                            QCoro::Task<std::optional<QByteArray>> reading) {
  std::optional<QByteArray> bytes;
  try {
    bytes = co_await reading;
  } catch (const std::exception&) {
    // An extraction or read that fails ends in the fallback, unreported.
  }
  if (!view) co_return;
  // No bytes and zero bytes count alike as a failure.
  if (!bytes || bytes->isEmpty()) {
    view->setFailed();
    co_return;
  }
  // The lambda holds its own reference to the bytes, so the decode does not depend on the view.
  auto decoding = QtConcurrent::run(&backgroundPool(), [data = *bytes] { return decodeImageBytes(data); });
  const QImage image = co_await decoding;
  if (!view) co_return;
  if (image.isNull()) {
    view->setFailed();
  } else {
    view->setReady(image);
  }
}

std::optional<ImageKey> RawAwarePhotoImage::thumbnailKey() const {
  if (!photo_.thumbnailPath) return std::nullopt;
  return placeholderImageKey(QString::fromStdString(*photo_.thumbnailPath));
}

// Tells the loader what the view needs in its present phase. While a plain file loads, that is the
// full image, then the thumbnail; after a failure, the thumbnail alone.
void RawAwarePhotoImage::requestImages() {
  QList<ImageKey> keys;
  if (phase_ == Phase::loading && sourceChosen_ && source_ == Source::file) {
    keys.append(fullImageKey(QString::fromStdString(photo_.path)));
  }
  if (const auto thumbnail = thumbnailKey()) keys.append(*thumbnail);
  loader_.want(this, keys);
}

void RawAwarePhotoImage::onImageLoaded(const ImageKey& key, bool ok) {
  const bool full = key == fullImageKey(QString::fromStdString(photo_.path));
  if (full && phase_ == Phase::loading && source_ == Source::file) {
    // An image reported as loaded may no longer be held by the loader; that too ends in the
    // fallback.
    const auto image = ok ? loader_.image(key) : std::nullopt;
    if (image) {
      setReady(*image);
    } else {
      setFailed();
    }
    return;
  }
  // Without a thumbnail the optional is empty and equals no key.
  if (key == thumbnailKey()) refresh();
}

// The view keeps its own copy of the image, so it can drop its requests, the thumbnail's included.
void RawAwarePhotoImage::setReady(const QImage& image) {
  phase_ = Phase::ready;
  image_ = image;
  loader_.forget(this);
  refresh();
}

void RawAwarePhotoImage::setFailed() {
  phase_ = Phase::failed;
  // Must follow the phase change: the full-size key then drops out, while the thumbnail stays
  // wanted as the fallback.
  requestImages();
  refresh();
}

// The large image wins, then the thumbnail, whose name depends on the phase. A missing thumbnail
// counts as a failed one: a loading RAW photo without it shows the spinner, a loading plain file
// nothing. After a failure, a thumbnail still on its way also gives nothing until onImageLoaded()
// refreshes the view.
RawAwarePhotoImage::Showing RawAwarePhotoImage::showing() const {
  if (phase_ == Phase::ready) return Showing::image;
  const auto thumbnail = thumbnailKey();
  const bool thumbnailShown = thumbnail && loader_.cache().holds(*thumbnail);
  const bool thumbnailFailed = !thumbnail || loader_.hasFailed(*thumbnail);
  if (thumbnailShown) return phase_ == Phase::loading ? Showing::placeholder : Showing::thumbnail;
  if (phase_ == Phase::failed) return thumbnailFailed ? Showing::unavailable : Showing::nothing;
  const bool waitsOnBytes = source_ == Source::rawPreview || source_ == Source::libraryBytes;
  return waitsOnBytes && thumbnailFailed ? Showing::spinner : Showing::nothing;
}

QImage RawAwarePhotoImage::shownImage() const {
  switch (showing()) {
    case Showing::image:
      return image_;
    case Showing::placeholder:
    case Showing::thumbnail:
      // showing() returns these two values only when there is a thumbnail key, so the dereference
      // holds.
      return loader_.cache().find(*thumbnailKey()).value_or(QImage());
    default:
      return {};
  }
}

void RawAwarePhotoImage::refresh() {
  const Showing now = showing();
  spinner_->setVisible(now == Showing::spinner);
  notice_->setVisible(now == Showing::unavailable);
  update();
  emit showingChanged();
}

void RawAwarePhotoImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QSize spinner = spinner_->sizeHint();
  spinner_->setGeometry(
      QRect(QPoint(0, 0), spinner).translated(rect().center() - QPoint(spinner.width() / 2, spinner.height() / 2)));
  notice_->setGeometry(rect());
}

void RawAwarePhotoImage::paintEvent(QPaintEvent*) {
  const QImage image = shownImage();
  if (image.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Fits the image inside the view and centres it: 4000 x 3000 in a view of 800 x 800 becomes 800
  // x 600, starting 100 px down. Smaller images are enlarged in the same way.
  const QSizeF shown = QSizeF(image.size()).scaled(size(), Qt::KeepAspectRatio);
  const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
  painter.drawImage(target, image);
}

}  // namespace tovrin::app
