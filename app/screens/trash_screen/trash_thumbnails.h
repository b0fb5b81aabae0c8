// The thumbnails of the trash screen's rows. Each file is decoded on a worker thread at 96
// pixels wide (twice the 48-px tile), cropped to a centred square with rounded corners, and
// kept in a bounded cache by path, so a long list costs only the rows the user looks at.
//
// Requests are served newest first, at most two decodes at a time; the queue keeps only the
// newest requests, so rows scrolled past are dropped (a row painted again asks again). A file
// that cannot be decoded is remembered as a null image. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <deque>
#include <optional>

namespace tovrin::app {

class TrashThumbnails final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTileSide = 48;
  static constexpr int kDecodeWidth = 96;
  static constexpr int kCornerRadius = 4;
  static constexpr int kMaxDecoding = 2;
  static constexpr int kMaxQueued = 96;

  explicit TrashThumbnails(int cachedImages = 600, QObject* parent = nullptr);
  ~TrashThumbnails() override;

  // The decoded tile of `path` (a null image when it cannot be decoded), or none while it is
  // not decoded yet: then it is asked for, and `ready` follows.
  std::optional<QImage> tile(const QString& path);
  // Whether `path` is decoded or being decoded or queued (for tests and benchmarks).
  bool isKnown(const QString& path) const;
  int decoding() const { return static_cast<int>(decoding_.size()); }

  // The tile of the file at `path`: kTileSide square at device pixel ratio 2, or a null image
  // when the file cannot be read or decoded. Blocking; any thread.
  static QImage decode(const QString& path);

 signals:
  void ready(const QString& path);

 private:
  void startNext();
  QCoro::Task<> decodeOnWorker(QString path);

  QCache<QString, QImage> tiles_;
  std::deque<QString> queued_;  // newest at the back
  QSet<QString> waiting_;       // queued_ as a set
  QSet<QString> decoding_;
  QThreadPool pool_;
};

}  // namespace tovrin::app
