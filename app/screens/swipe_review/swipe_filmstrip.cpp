/*
 * Shows a possibly long list of photos through a small pool of child frames over painted film.
 * Each change of scroll position ends in setOffset, which clamps the offset and lets placeFrames
 * hand the pool to the photos in view. scrollToCurrent works out the target and either jumps there
 * or lets an animation feed setOffset. The first paint sets painted_, which decides whether a new
 * current frame glides or jumps and whether a resize keeps the offset or centres again. A clicked
 * frame is only reported through chosen; the strip moves when its owner sets a new current index.
 */
#include "screens/swipe_review/swipe_filmstrip.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWheelEvent>

#include "screens/swipe_review/reel_frame.h"
#include "screens/swipe_review/swipe_layout_rules.h"
#include "theme/motion_preference.h"

namespace tovrin::app {

namespace {

using namespace swipe_layout;

constexpr int kScrollMs = 250;
constexpr qreal kRadius = 6;
// (108 - 80) / 2 = 14 above and below the frames, where the sprocket holes, 5 high and 4 from the
// edge, have room.
constexpr int kFrameTop = (kFilmstripHeight - kFrameHeight) / 2;

// The sprocket holes along both edges of the film.
void paintSprockets(QPainter& painter, int width, int height) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(reel_colors::sprocket());
  // Holes are 7 wide with 7 between them; one that runs past the right end is cut by the clip set
  // in paintEvent.
  for (qreal x = 3.5; x < width; x += 14) {
    painter.drawRoundedRect(QRectF(x, 4, 7, 5), 1.5, 1.5);
    painter.drawRoundedRect(QRectF(x, height - 9, 7, 5), 1.5, 1.5);
  }
}

}  // namespace

SwipeFilmstrip::SwipeFilmstrip(const ReelFilm& film, ImageLoader& loader, QWidget* parent)
    : QWidget(parent), film_(film), loader_(loader), scroll_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("swipe.filmstrip"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  scroll_->setEasingCurve(QEasingCurve::OutCubic);
  connect(scroll_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { setOffset(value.toInt()); });
}

QSize SwipeFilmstrip::sizeHint() const {
  return {filmstripNeededWidth(static_cast<int>(photos_.size())), kFilmstripHeight};
}

// One frame with its margins, 80 wide, so a layout may squeeze the strip below its size hint, and
// it then scrolls.
QSize SwipeFilmstrip::minimumSizeHint() const { return {kFrameWidth + 2 * kFilmstripMargin, kFilmstripHeight}; }

void SwipeFilmstrip::setPhotos(std::vector<bridge::PhotoDto> photos, int current, int positionBase) {
  // The base and the count stand for the strip's identity; the photos are not compared, so a
  // caller passing the same pair must mean the same photos.
  const bool same = positionBase == positionBase_ && photos.size() == photos_.size();
  photos_ = std::move(photos);
  positionBase_ = positionBase;
  updateGeometry();
  if (!same) {
    // Another strip (the next group): it starts at its current frame.
    current_ = current;
    scrollToCurrent(false);
    return;
  }
  setCurrent(current);
}

void SwipeFilmstrip::setCurrent(int current) {
  if (current == current_) {
    // The index is unchanged, but marks or the reveal may have changed since the last call.
    refresh();
    return;
  }
  current_ = current;
  // Before the strip was first painted there is nothing to animate from.
  scrollToCurrent(painted_);
}

bool SwipeFilmstrip::scrolls() const { return filmstripScrolls(static_cast<int>(photos_.size()), width()); }

int SwipeFilmstrip::maxScroll() const {
  return scrolls() ? filmstripMaxScroll(static_cast<int>(photos_.size()), width()) : 0;
}

int SwipeFilmstrip::frameLeft(int index) const {
  // While scrolling, frame 0 stands at 10 minus the offset. A row that fits is centred instead:
  // three frames take 192, so in a width of 400 the first stands at 104.
  if (scrolls()) return kFilmstripMargin + index * kFrameExtent - offset_;
  const int row = static_cast<int>(photos_.size()) * kFrameExtent - kFrameSpacing;
  return (width() - row) / 2 + index * kFrameExtent;
}

void SwipeFilmstrip::scrollToCurrent(bool animate) {
  // A running animation would otherwise overwrite the jump below with its next step.
  scroll_->stop();
  if (!scrolls()) {
    setOffset(0);
    return;
  }
  const int target = filmstripScrollTarget(current_, width(), maxScroll());
  const int duration = animate ? MotionPreference::instance().duration(kScrollMs) : 0;
  if (duration == 0 || target == offset_ || !isVisible()) {
    setOffset(target);
    return;
  }
  scroll_->setDuration(duration);
  // Starting from the present offset lets a scroll that was interrupted go on from where it
  // stopped.
  scroll_->setStartValue(offset_);
  scroll_->setEndValue(target);
  scroll_->start();
}

void SwipeFilmstrip::setOffset(int offset) {
  offset_ = std::clamp(offset, 0, maxScroll());
  // Runs even when the offset is unchanged, since the photos or the current index may be new.
  placeFrames();
}

void SwipeFilmstrip::refresh() {
  for (ReelFrame* frame : pool_) {
    // Hidden frames still hold a photo from an earlier placement and need no state.
    if (!frame->isHidden()) {
      const int index = frame->position() - positionBase_;
      frame->setState(film_.stateOf(frame->photoId(), index == current_, false));
    }
  }
}

void SwipeFilmstrip::placeFrames() {
  const int count = static_cast<int>(photos_.size());
  // Only the frames in view (and one beyond each edge) exist as widgets.
  int first = 0;
  int last = count;
  if (scrolls()) {
    // With offset 500 and width 400 this gives first 6 and last 15: frames 7 to 13 are in view, 6
    // and 14 are the spare ones.
    first = std::max(0, (offset_ - kFilmstripMargin) / kFrameExtent - 1);
    last = std::min(count, (offset_ + width()) / kFrameExtent + 2);
  }
  const std::size_t needed = static_cast<std::size_t>(std::max(0, last - first));
  // The pool grows to the largest number needed so far; surplus frames are hidden below, not
  // deleted.
  while (pool_.size() < needed) {
    auto* frame = new ReelFrame(loader_, this);
    // Connected once per widget; the position comes with the click, so a reused frame reports the
    // photo it holds at that moment.
    connect(frame, &ReelFrame::chosen, this, [this](int position) { emit chosen(position - positionBase_); });
    pool_.push_back(frame);
  }
  for (std::size_t slot = 0; slot < pool_.size(); ++slot) {
    ReelFrame* frame = pool_[slot];
    const int index = first + static_cast<int>(slot);
    if (slot >= needed) {
      frame->hide();
      continue;
    }
    frame->setPhoto(photos_[static_cast<std::size_t>(index)], positionBase_ + index);
    frame->setState(film_.stateOf(photos_[static_cast<std::size_t>(index)].id, index == current_, false));
    // The frame begins kRaiseRoom higher and is taller by the same amount, so its bottom edge
    // stays at 94.
    frame->setGeometry(frameLeft(index), kFrameTop - ReelFrame::kRaiseRoom, kFrameWidth,
                       kFrameHeight + ReelFrame::kRaiseRoom);
    frame->show();
  }
  update();
}

void SwipeFilmstrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (painted_) {
    // Keeps the reader's place, clamped to the new width; before the first paint the sizes are
    // provisional and the strip centres again instead.
    setOffset(offset_);
  } else {
    scrollToCurrent(false);
  }
}

void SwipeFilmstrip::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!painted_) scrollToCurrent(false);
}

void SwipeFilmstrip::wheelEvent(QWheelEvent* event) {
  if (!scrolls()) {
    event->ignore();
    return;
  }
  const QPoint delta = event->angleDelta();
  // The stronger axis wins, and half of it is applied: a usual wheel notch of 120 moves the strip
  // by 60.
  const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
  // Otherwise the animation would pull the strip back towards its target.
  scroll_->stop();
  setOffset(offset_ - step / 2);
  event->accept();
}

void SwipeFilmstrip::paintEvent(QPaintEvent*) {
  painted_ = true;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath film;
  film.addRoundedRect(QRectF(rect()), kRadius, kRadius);
  painter.setClipPath(film);
  painter.fillRect(rect(), reel_colors::film());
  paintSprockets(painter, width(), height());
}

}  // namespace tovrin::app
