// The large image of one photo (the swipe review's card), from the best source it has: the
// embedded JPEG preview of a RAW file, which the analysis library extracts; the bytes of a
// Photos-library export that was trimmed from the cache, from the photo byte cache; or the
// file itself. While the large image loads, the thumbnail (decoded 480 px wide) stands in for
// it, or a spinner (white at 54 %, 32 px around it) for a RAW preview or library bytes without
// a thumbnail; when nothing can be loaded, the thumbnail or the "Preview unavailable" notice.
// Failures are neither logged nor reported.
//
// Every decode runs off the UI thread; a view destroyed meanwhile drops the late result. The
// source is chosen once, when the view is made (a RAW extraction starts then); viewing a
// library export refreshes its modification time, so the cache keeps it. The image is shown
// whole, centred.
//
// UI thread only; the services must outlive the view.
#pragma once

#include <qcoro/qcorotask.h>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "bridge/records.h"
#include "widgets/review_grid/image_cache.h"

namespace tovrin::app {

class ImageLoader;
class LibraryClient;
class PhotoSources;
class Spinner;
class UnavailableNotice;

class RawAwarePhotoImage final : public QWidget {
  Q_OBJECT

 public:
  // What the view shows now.
  enum class Showing { nothing, spinner, placeholder, image, thumbnail, unavailable };

  RawAwarePhotoImage(bridge::PhotoDto photo, LibraryClient& library, PhotoSources& sources, QWidget* parent = nullptr);
  // With a loader of the test's own.
  RawAwarePhotoImage(bridge::PhotoDto photo, LibraryClient& library, PhotoSources& sources, ImageLoader& loader,
                     QWidget* parent = nullptr);
  ~RawAwarePhotoImage() override;

  Showing showing() const;
  // The picture painted now (null while a spinner, a notice or nothing is shown).
  QImage shownImage() const;

 signals:
  // After each change of what is shown.
  void showingChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class Phase { loading, ready, failed };
  enum class Source { file, rawPreview, libraryBytes };

  static QCoro::Task<> chooseAndLoad(QPointer<RawAwarePhotoImage> view);
  static QCoro::Task<> loadBytes(QPointer<RawAwarePhotoImage> view, QCoro::Task<std::optional<QByteArray>> reading);
  void onImageLoaded(const ImageKey& key, bool ok);
  void setReady(const QImage& image);
  void setFailed();
  void requestImages();
  void refresh();
  std::optional<ImageKey> thumbnailKey() const;

  bridge::PhotoDto photo_;
  LibraryClient& library_;
  PhotoSources& sources_;
  ImageLoader& loader_;
  Source source_ = Source::file;
  bool sourceChosen_ = false;
  Phase phase_ = Phase::loading;
  QImage image_;
  Spinner* spinner_;
  UnavailableNotice* notice_;
};

}  // namespace tovrin::app
