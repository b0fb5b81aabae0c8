/*
 * Takes each path through three stages: waiting in queued_ and waiting_, decoding, and cached in
 * tiles_. tile puts a path on its way, startNext fills the free decode slots, and decodeOnWorker
 * stores the result, announces it and calls startNext again, so the queue drains by itself. Only
 * decode runs on the pool, and it touches no member.
 */
#include "screens/trash_screen/trash_thumbnails.h"

#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "utils/detached_task.h"
#include "utils/worker_task.h"

namespace tovrin::app {

namespace {

// 96 / 48 = 2; the division is in integers, so the decode width must stay a multiple of the tile's
// side.
constexpr int kScale = TrashThumbnails::kDecodeWidth / TrashThumbnails::kTileSide;

// `image` scaled to cover a square of `side` and cut to it around its centre, with rounded
// corners (drawn with an image brush, so the corners are smooth).
QImage roundedSquare(const QImage& image, int side, qreal radius) {
  QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
  tile.fill(Qt::transparent);
  // The larger ratio covers the square: 96 by 64 into 96 gives 1.5, so 144 by 96, moved by (96 -
  // 144) / 2 = -24 to centre it.
  const qreal scale = std::max(qreal(side) / image.width(), qreal(side) / image.height());
  QTransform placed;
  placed.translate((side - image.width() * scale) / 2, (side - image.height() * scale) / 2);
  placed.scale(scale, scale);
  QBrush brush(image);
  brush.setTransform(placed);
  QPainter painter(&tile);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setPen(Qt::NoPen);
  painter.setBrush(brush);
  painter.drawRoundedRect(QRectF(0, 0, side, side), radius, radius);
  return tile;
}

}  // namespace

TrashThumbnails::TrashThumbnails(int cachedImages, QObject* parent) : QObject(parent), tiles_(cachedImages) {
  pool_.setMaxThreadCount(kMaxDecoding);
}

TrashThumbnails::~TrashThumbnails() { pool_.waitForDone(); }

QImage TrashThumbnails::decode(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.width() > 0 && size.height() > 0) {
    // A photo of 4000 by 3000 is read at 96 by 72. The minimum of 1 keeps a very wide image from
    // rounding to no height. An image whose size is not known beforehand is read in full.
    const int height = std::max(1, static_cast<int>(std::lround(double(size.height()) * kDecodeWidth / size.width())));
    reader.setScaledSize(QSize(kDecodeWidth, height));
  }
  const QImage image = reader.read();
  if (image.isNull()) return {};
  QImage tile = roundedSquare(image, kTileSide * kScale, kCornerRadius * kScale);
  tile.setDevicePixelRatio(kScale);
  return tile;
}

std::optional<QImage> TrashThumbnails::tile(const QString& path) {
  if (const QImage* known = tiles_.object(path)) return *known;
  if (decoding_.contains(path)) return std::nullopt;
  if (waiting_.contains(path)) {
    // Asked for again, a path moves to the back and so is served next. The search finds it because
    // waiting_ mirrors queued_.
    queued_.erase(std::find(queued_.begin(), queued_.end(), path));
  } else {
    waiting_.insert(path);
  }
  queued_.push_back(path);
  if (queued_.size() > kMaxQueued) {
    waiting_.remove(queued_.front());
    queued_.pop_front();
  }
  startNext();
  return std::nullopt;
}

bool TrashThumbnails::isKnown(const QString& path) const {
  return tiles_.contains(path) || decoding_.contains(path) || waiting_.contains(path);
}

void TrashThumbnails::startNext() {
  while (decoding_.size() < kMaxDecoding && !queued_.empty()) {
    QString path = queued_.back();
    queued_.pop_back();
    waiting_.remove(path);
    decoding_.insert(path);
    detach(decodeOnWorker(std::move(path)));
  }
}

QCoro::Task<> TrashThumbnails::decodeOnWorker(QString path) {
  const QPointer<TrashThumbnails> self(this);
  QCoro::Task<QImage> decoding = onWorker([path] { return decode(path); }, &pool_);
  QImage tile = co_await decoding;
  if (!self) co_return;
  // The slot is freed before startNext counts the slots, and the tile is cached before `ready`, so
  // a receiver that calls tile at once gets it.
  decoding_.remove(path);
  tiles_.insert(path, new QImage(std::move(tile)));
  emit ready(path);
  startNext();
}

}  // namespace tovrin::app
