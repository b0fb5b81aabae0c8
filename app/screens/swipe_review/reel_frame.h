// One photo of the reel as a small frame: its thumbnail (decoded 240 px wide on the image
// loader's workers) inside a border that shows its mark, a round badge with a check or a
// cross, a red layer over a photo marked delete, and in the group panel a "Viewing" pill on
// the current photo. A click chooses it. Named "swipe.frame." and its position.
//
// The frame reads nothing itself: its owner sets its state (mark, reveal value, current) and
// it repaints; a new border or raise (another current frame, a new mark) blends in over
// 150 ms. UI thread only.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

#include "bridge/records.h"
#include "screens/swipe_review/reel_frame_look.h"
#include "widgets/review_grid/image_cache.h"

class QVariantAnimation;

namespace tovrin::app {

class ImageLoader;

class ReelFrame final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kThumbnailWidth = 240;
  // The widget is this much taller than its frame, the room the current frame rises into.
  static constexpr int kRaiseRoom = 2;

  ReelFrame(ImageLoader& loader, QWidget* parent = nullptr);

  // Shows `photo` as the reel's `position`.
  void setPhoto(const bridge::PhotoDto& photo, int position);
  void setState(const ReelFrameState& state);
  void setViewingText(const QString& text);

  int position() const { return position_; }
  std::int64_t photoId() const { return photo_.id; }
  const ReelFrameState& state() const { return state_; }
  ReelFrameLook look() const { return reelFrameLook(state_); }

  // The thumbnail file a frame of `photo` decodes.
  static ImageKey thumbnailKey(const bridge::PhotoDto& photo);

 signals:
  void chosen(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void onLoaded(const ImageKey& key, bool ok);
  // The border colour and raise painted now: between the former look and the new one while
  // the change blends in.
  QColor shownBorder(const ReelFrameLook& look) const;
  qreal shownRaise(const ReelFrameLook& look) const;
  const QPixmap& coveredThumbnail(const QImage& thumbnail, const QSizeF& box);

  ImageLoader& loader_;
  bridge::PhotoDto photo_;
  int position_ = -1;
  ReelFrameState state_;
  QString viewingText_;
  // The thumbnail scaled to cover the frame at the screen's pixels, made again only when the
  // picture or the frame's size changes: a reveal repaints its frames on every tick.
  QPixmap covered_;
  qint64 coveredFrom_ = 0;               // the cache key of the image it was made from
  std::optional<ReelFrameLook> former_;  // the look a running blend starts from
  bool photoChanged_ = false;            // the next state is another photo's: no blend
  QVariantAnimation* blend_;
};

}  // namespace tovrin::app
