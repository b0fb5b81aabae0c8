// A strip of reel frames on dark film with sprocket holes, 108 high: the whole flat reel, or
// the current group's photos in the group bar. Frames that fit stand as a centred row;
// otherwise the strip scrolls (by the wheel too) and makes frames only for the part in view,
// so a reel of thousands costs a handful of widgets. The current frame is centred: at once
// when the strip first shows, over 250 ms (ease-out) when the current position changes.
//
// The strip reads the photos from `photos` and the marks and reveal from `film` (both owned by
// the page and outliving the strip); call `refresh` after they change. UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "bridge/records.h"
#include "screens/swipe_review/reel_film.h"

class QVariantAnimation;

namespace tovrin::app {

class ImageLoader;
class ReelFrame;

class SwipeFilmstrip final : public QWidget {
  Q_OBJECT

 public:
  SwipeFilmstrip(const ReelFilm& film, ImageLoader& loader, QWidget* parent = nullptr);

  // The photos to show and the index of the current one among them; `positionBase` is added
  // to an index for the frame's name ("swipe.frame." and its reel position).
  void setPhotos(std::vector<bridge::PhotoDto> photos, int current, int positionBase);
  // Moves the current frame, scrolling it into the middle (animated once shown).
  void setCurrent(int current);
  // Repaints every frame from `film`.
  void refresh();

  int current() const { return current_; }
  bool scrolls() const;
  int scrollOffset() const { return offset_; }
  int maxScroll() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // A frame was clicked: its index among the photos.
  void chosen(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void scrollToCurrent(bool animate);
  void setOffset(int offset);
  void placeFrames();
  int frameLeft(int index) const;

  const ReelFilm& film_;
  ImageLoader& loader_;
  std::vector<bridge::PhotoDto> photos_;
  int current_ = 0;
  int positionBase_ = 0;
  int offset_ = 0;
  bool painted_ = false;          // shown once: from now on a new current frame scrolls into place
  std::vector<ReelFrame*> pool_;  // frame widgets reused for whatever is in view
  QVariantAnimation* scroll_;
};

}  // namespace tovrin::app
