// The commit screen's small pictures: each photo's thumbnail (or, without one, the photo
// itself) decoded on a worker at 96 pixels wide, the height following the picture's shape,
// and kept for the screen's life. A few decode at a time, the latest asked first, so that
// the rows in view come before those scrolled past. UI thread; decoding on Qt's pool.
#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <deque>

namespace tovrin::app {

class CommitThumbnails final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDecodeWidth = 96;
  static constexpr int kInFlight = 4;

  explicit CommitThumbnails(QObject* parent = nullptr) : QObject(parent) {}

  // The picture of `path` once decoded (null while it is not, and for a file that cannot be
  // read: see failed). Asks for it on first use.
  QImage image(const QString& path);
  bool failed(const QString& path) const { return failed_.contains(path); }

  // Decodes `path` at kDecodeWidth; a null image when it cannot be read. Thread-safe.
  static QImage decode(const QString& path);

 signals:
  // A picture is ready, or failed.
  void ready(const QString& path);

 private:
  void startNext();

  QHash<QString, QImage> images_;
  QSet<QString> failed_;
  QSet<QString> asked_;
  std::deque<QString> waiting_;
  int running_ = 0;
};

}  // namespace tovrin::app
