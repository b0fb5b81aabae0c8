/*
 * Turns mouse, touch and touchpad input into either a drag that decides on a photo or a zoom and
 * pan of it, and draws the result. Drags and pinches run through beginGesture, updateGesture and
 * endGesture, while double clicks and the wheel go to zoomTo; both routes change the state through
 * setOffset and setZoom, which keep the overlays in step and ask for a repaint. Painting places
 * one cached layer at the current offset and tilt, so a drag does not render the photo again. Away
 * from rest, pictures stand in for the overlay widgets.
 */
#include "widgets/swipe_card/swipe_card.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/haptic_feedback.h"
#include "theme/accent_text_colors.h"
#include "theme/breakpoints.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/file_format_label.h"
#include "widgets/review_grid/image_loader.h"
#include "widgets/review_grid/raw_aware_photo_image.h"
#include "widgets/swipe_card/badge.h"
#include "widgets/swipe_card/card_display_image.h"
#include "widgets/swipe_card/card_offset_animation.h"
#include "widgets/swipe_card/card_zoom.h"
#include "widgets/swipe_card/details_chip.h"
#include "widgets/swipe_card/progress_badge.h"
#include "widgets/swipe_card/swipe_card_painter.h"
#include "widgets/swipe_card/swipe_release.h"

namespace tovrin::app {

namespace {

// Horizontal pixels per radian of tilt: 60 px give 0.2 rad, and the cap of 0.35 rad is reached at
// 105 px, just short of the distance that decides.
constexpr qreal kRotationDivisor = 300;
constexpr qreal kMaxRotation = 0.35;
constexpr qreal kFlyOffWidths = 1.2;
constexpr int kTintAlpha = 90;
// Where the overlays sit on the card.
constexpr int kTopInsetX = 16;
constexpr int kTopInsetY = 12;
constexpr int kTopGap = 6;
constexpr int kChipInset = 4;

const QColor kKeepGreen(0x4C, 0xAF, 0x50);
const QColor kDeleteRed(0xF4, 0x43, 0x36);

QColor withAlpha(QColor colour, qreal opacity) {
  // The clamp lets one signed distance serve both tints: 55 px of 110 give an opacity of 0.5 and
  // an alpha of 45, while the opposite tint gets a negative opacity and ends at 0.
  colour.setAlpha(int(std::lround(kTintAlpha * std::clamp<qreal>(opacity, 0, 1))));
  return colour;
}

// The pointers' centre and their mean distance from it.
struct TouchSpread {
  QPointF focal;
  qreal span = 0;
};

// Points are placed in `widget` by their global position, which every touch event carries.
TouchSpread spreadOf(const QList<QEventPoint>& points, const QWidget& widget) {
  // Two points at the same height, at x 100 and x 300, give a focal x of 200 and a span of 100. A
  // single point has a span of 0, and an empty list returns before the divisions.
  TouchSpread spread;
  if (points.isEmpty()) return spread;
  QList<QPointF> positions;
  for (const QEventPoint& point : points) positions.append(widget.mapFromGlobal(point.globalPosition()));
  for (const QPointF& position : positions) spread.focal += position;
  spread.focal /= qreal(positions.size());
  for (const QPointF& position : positions) spread.span += QLineF(spread.focal, position).length();
  spread.span /= qreal(positions.size());
  return spread;
}

// A touch event still lists a finger that has just lifted; counting it would pull the centre and
// the span towards a finger that is gone.
QList<QEventPoint> pressedPoints(const QTouchEvent& event) {
  QList<QEventPoint> pressed;
  for (const QEventPoint& point : event.points()) {
    if (point.state() != QEventPoint::Released) pressed.append(point);
  }
  return pressed;
}

}  // namespace

class SwipeCard::Private {
 public:
  Private(SwipeCard* card, bridge::PhotoDto photo, std::optional<PhotoAction> decision, LibraryClient& library,
          PhotoSources& sources, ImageLoader& loader);

  // Gestures: one pointer drags the card (or pans a zoomed photo); more pointers zoom.
  void beginGesture(QPointF focal, qint64 timestampMs, int pointers);
  void updateGesture(QPointF focal, qreal gestureScale, int pointers, qint64 timestampMs);
  void endGesture(QPointF focal, qint64 timestampMs);
  // A change of the number of pointers mid-gesture: the scale and focal point start afresh.
  void rebase(QPointF focal, qreal span);
  void doubleClick();
  void zoomTo(QPointF focalInWidget, qreal target);

  void act(PhotoAction action);
  void animateTo(QPointF target, int durationMs, std::function<void()> onComplete = {});

  void setOffset(QPointF offset);
  void setZoom(const CardZoom& zoom);

  void touch(QTouchEvent& event);
  void nativeGesture(QNativeGestureEvent& event);

  QSizeF windowSize() const { return QSizeF(q->window()->size()); }
  QRectF cardRect() const { return QRectF(q->rect().marginsRemoved(margins)); }
  QPointF cardCentre() const { return cardRect().center() + offset; }
  bool atRest() const { return offset.isNull(); }

  // After a change of the widget's size or the card's margins.
  void relayout();
  void placeOverlays();
  void snapshotOverlays();
  void refreshImage();
  const QImage& layer();
  void paint(QPainter& painter);

  SwipeCard* q;
  // Must stay declared before image and detailsChip: members are initialised in declaration order,
  // and those two read this one after the constructor argument has been moved into it.
  bridge::PhotoDto photo;
  std::optional<PhotoAction> decision;
  QMargins margins;

  // This and the overlay pointers below are child widgets, deleted by the card as their Qt parent
  // and not by this class. keeperBadge stays null unless the photo is a suggested keeper.
  RawAwarePhotoImage* image;
  CardDisplayImage display;
  CardOffsetAnimation motion;
  Badge* keeperBadge = nullptr;
  ProgressBadge* zoomHint;
  DetailsChip* detailsChip;
  // The overlays as pictures while the card is away from rest (they move and tilt with it).
  std::vector<CardOverlayPicture> movingOverlays;

  QPointF offset;
  CardZoom zoom;

  bool gestureActive = false;
  // Once set, it holds until the next beginGesture, so lifting one of two fingers goes on panning
  // and cannot turn into a deciding drag.
  bool zooming = false;
  bool hapticFired = false;
  qreal scaleAtStart = 1;
  QPointF lastFocal;
  VelocityTracker tracker;
  // Touch and pinch: the spread the current scale is measured against.
  qreal spanAtStart = 0;
  int touchPointers = 0;
  qreal pinchScale = 1;
  // Set by a double click, used by the release that ends it.
  std::optional<QPointF> doubleClickAt;

  // The upright card with background and photo but without offset, tilt, overlays or tints, so
  // those can change while the layer is reused.
  QImage layer_;
  // Whatever the layer's pixels depend on must be part of this key, or a stale picture would be
  // painted. A default key has a pixel ratio of 0, which matches no real layer and so forces a
  // rendering.
  struct LayerKey {
    QSize size;
    qreal devicePixelRatio = 0;
    qint64 image = 0;
    CardZoom zoom;
    QRgb background = 0;
    bool operator==(const LayerKey&) const = default;
  } layerKey_;
};

// Runs while the card's d_ is still null, so nothing here may call a card method that reads d_,
// such as cardRect. The first image refresh and overlay placement therefore wait for the body of
// the card's constructor.
SwipeCard::Private::Private(SwipeCard* card, bridge::PhotoDto shown, std::optional<PhotoAction> decided,
                            LibraryClient& library, PhotoSources& sources, ImageLoader& loader)
    : q(card),
      photo(std::move(shown)),
      decision(decided),
      image(new RawAwarePhotoImage(photo, library, sources, loader, card)),
      zoomHint(new ProgressBadge({}, card)),
      detailsChip(new DetailsChip(fileFormatLabel(QString::fromStdString(photo.path)), card)) {
  const auto texts = currentLocalizations().catalogue();
  if (photo.isKeeper)
    keeperBadge = new Badge(keeperBadgeText(), catalogueText(texts->photoCardSuggestedKeeper()), card);
  zoomHint->setObjectName(QStringLiteral("swipe.zoomHint"));
  zoomHint->setText(catalogueText(texts->swipeReviewZoomedHintDesktop()));
  // The photo view stays hidden but for its spinner or notice; the card takes every event.
  image->setAttribute(Qt::WA_TransparentForMouseEvents);
  image->lower();
}

void SwipeCard::Private::beginGesture(QPointF focal, qint64 timestampMs, int pointers) {
  // Takes over from a running animation at the offset it has reached, so the card does not jump
  // under the pointer.
  motion.stop();
  hapticFired = false;
  // On a photo that is already zoomed even a single pointer pans, so the gesture cannot end in a
  // decision.
  zooming = pointers >= 2 || zoom.scale > 1;
  scaleAtStart = zoom.scale;
  lastFocal = focal;
  tracker.reset();
  tracker.add(timestampMs, focal);
  gestureActive = true;
}

void SwipeCard::Private::updateGesture(QPointF focal, qreal gestureScale, int pointers, qint64 timestampMs) {
  if (!gestureActive) return;
  const QPointF movement = focal - lastFocal;
  lastFocal = focal;
  // Fed on each move, as the release is judged by the tracked velocity as well as by the distance.
  tracker.add(timestampMs, focal);
  if (pointers > 1) zooming = true;
  if (zooming) {
    // A drag that becomes a zoom gives up its displacement, so the card is back in its place
    // before the photo inside it scales or pans.
    setOffset({});
    setZoom(pinchZoom(zoom, scaleAtStart, gestureScale, movement, windowSize()));
    return;
  }
  setOffset(offset + movement);
  // Fires at most once in a gesture, even when the card is dragged back and past the distance
  // again; beginGesture rearms it. The comparison is strict, so exactly 110 px gives no haptic
  // yet.
  if (!hapticFired && std::abs(offset.x()) > kDecisionDistance) {
    hapticFired = true;
    platform::lightHapticImpact();
  }
}

void SwipeCard::Private::endGesture(QPointF focal, qint64 timestampMs) {
  if (!gestureActive) return;
  // Cleared before the release is acted on, so a second end of the same gesture returns above and
  // cannot decide twice.
  gestureActive = false;
  tracker.add(timestampMs, focal);
  // A zooming gesture ends here and never reaches swipeRelease, whatever its speed or direction.
  if (zooming) {
    setZoom(settleZoom(zoom));
    return;
  }
  switch (swipeRelease(offset.x(), tracker.velocity())) {
    case SwipeRelease::keep:
      act(PhotoAction::keep);
      break;
    case SwipeRelease::delete_:
      act(PhotoAction::delete_);
      break;
    case SwipeRelease::springBack:
      animateTo({}, kSpringBackMs);
      break;
  }
}

// Makes the present spread the new reference: the next scale factor starts at 1 from the current
// zoom and the next movement is measured from the new centre. Without it, the photo would jump
// whenever a finger lands or lifts.
void SwipeCard::Private::rebase(QPointF focal, qreal span) {
  scaleAtStart = zoom.scale;
  spanAtStart = span;
  lastFocal = focal;
}

void SwipeCard::Private::doubleClick() {
  const QPointF at = doubleClickAt.value_or(cardCentre());
  doubleClickAt.reset();
  zoomTo(at, doubleClickZoomTarget(zoom));
}

void SwipeCard::Private::zoomTo(QPointF focalInWidget, qreal target) {
  if (cardRect().isEmpty()) return;
  motion.stop();
  // Worked out before the offset is cleared, because cardCentre includes the offset and the focal
  // point has to be measured from where the card is seen now.
  const CardZoom next = zoomAbout(zoom, focalInWidget - cardCentre(), target, windowSize());
  setOffset({});
  setZoom(next);
}

// The tests run in order: repeating the photo's decision clears it, then delete on a kept photo is
// refused, and whatever is left flies off. Keep on a photo marked for deletion therefore flies off
// to the right as a new decision.
void SwipeCard::Private::act(PhotoAction action) {
  if (decision == action) {
    animateTo({}, kSpringBackMs);
    emit q->clearRequested(action);
    return;
  }
  if (action == PhotoAction::delete_ && decision == PhotoAction::keep) {
    animateTo({}, kSpringBackMs);
    emit q->keepBlocked();
    return;
  }
  const qreal direction = action == PhotoAction::keep ? 1 : -1;
  // In a window 1000 px wide the card goes to x 1200 for keep and to x -1200 for delete. It keeps
  // its height, so it leaves sideways from wherever it was let go.
  const QPointF target(direction * kFlyOffWidths * windowSize().width(), offset.y());
  // The card is also the context object of the queued call, so Qt drops the call if the card is
  // destroyed before it is delivered.
  animateTo(target, kFlyOffMs, [card = q, action] {
    // Through the event loop: the page may delete the card when it hears of the decision.
    QMetaObject::invokeMethod(
        card, [card, action] { emit card->decided(action); }, Qt::QueuedConnection);
  });
}

void SwipeCard::Private::animateTo(QPointF target, int durationMs, std::function<void()> onComplete) {
  // With a callback the animation runs even when the card is already at the target, since the end
  // of the run is what triggers the callback.
  if (target == offset && !onComplete) {
    motion.stop();  // already there: a click without a drag
    return;
  }
  motion.run(offset, target, durationMs, std::move(onComplete));
}

void SwipeCard::Private::setOffset(QPointF next) {
  if (next == offset) return;
  const bool wasAtRest = atRest();
  offset = next;
  // Only leaving or reaching rest swaps the widgets and their pictures; steps in between just move
  // the card. The snapshot has to come first, because placeOverlays hides the widgets and the
  // snapshot skips hidden ones.
  if (wasAtRest != atRest()) {
    if (wasAtRest) snapshotOverlays();
    placeOverlays();
  }
  // The photo view is a real widget that may be showing its spinner or notice, so it has to follow
  // the card by itself; it moves in whole pixels and does not tilt.
  image->move(cardRect().topLeft().toPoint() + offset.toPoint());
  q->update();
}

void SwipeCard::Private::setZoom(const CardZoom& next) {
  if (next == zoom) return;
  const bool wasZoomed = zoom.zoomed();
  zoom = next;
  // The zoom hint comes and goes only as the scale crosses 1, so a pan or a further zoom needs no
  // new placement.
  if (wasZoomed != zoom.zoomed()) placeOverlays();
  q->update();
  emit q->zoomChanged(zoom.zoomed());
}

void SwipeCard::Private::touch(QTouchEvent& event) {
  const QList<QEventPoint> pressed = pressedPoints(event);
  // When the last finger lifts, no point is pressed any more; the released points then still give
  // the place where the gesture ended.
  const TouchSpread spread = spreadOf(pressed.isEmpty() ? event.points() : pressed, *q);
  const qint64 timestampMs = qint64(event.timestamp());
  if (event.type() == QEvent::TouchBegin) {
    touchPointers = int(pressed.size());
    beginGesture(spread.focal, timestampMs, touchPointers);
    // beginGesture does not know the span, so it is recorded here for the scale of a gesture that
    // starts with several fingers.
    rebase(spread.focal, spread.span);
    return;
  }
  if (event.type() == QEvent::TouchCancel) {
    endGesture(lastFocal, timestampMs);
    return;
  }
  if (event.type() == QEvent::TouchEnd || pressed.isEmpty()) {
    endGesture(spread.focal, timestampMs);
    return;
  }
  // With one finger at x 100 and a second landing at x 300, the centre leaps to 200. Rebasing
  // first makes the movement 0 and the scale factor 1 for this event, so nothing jumps.
  if (int(pressed.size()) != touchPointers) {
    touchPointers = int(pressed.size());
    if (touchPointers > 1) zooming = true;
    rebase(spread.focal, spread.span);
  }
  // One finger, or fingers that started on the same spot, have no span to divide by; a factor of 1
  // keeps the scale and leaves only the pan.
  const qreal gestureScale = spanAtStart > 0 && touchPointers > 1 ? spread.span / spanAtStart : 1;
  updateGesture(spread.focal, gestureScale, touchPointers, timestampMs);
}

void SwipeCard::Private::nativeGesture(QNativeGestureEvent& event) {
  const qint64 timestampMs = qint64(event.timestamp());
  switch (event.gestureType()) {
    case Qt::BeginNativeGesture:
      break;
    case Qt::ZoomNativeGesture:
      // The start is found from the first zoom event, so a BeginNativeGesture is accepted without
      // changing any state.
      if (!gestureActive || !zooming) {
        // A pinch starts a zooming gesture, or turns a running drag into one.
        if (!gestureActive) beginGesture(event.position(), timestampMs, 2);
        zooming = true;
        pinchScale = 1;
        // The span is 0 because a pinch brings its own scale factor; what matters is the new
        // centre and the scale to start from.
        rebase(event.position(), 0);
      }
      // Each event carries only the change since the one before, so the factors multiply up: two
      // events of 0.1 give 1.21.
      pinchScale *= 1 + event.value();
      updateGesture(event.position(), pinchScale, 2, timestampMs);
      break;
    case Qt::EndNativeGesture:
      if (gestureActive && zooming) endGesture(event.position(), timestampMs);
      break;
    default:
      // event() returns the accepted flag, so gestures not handled here are reported as unhandled.
      event.ignore();
      return;
  }
  event.accept();
}

void SwipeCard::Private::relayout() {
  // The target is in device pixels: a card of 400 by 600 at a ratio of 2 asks for an image of 800
  // by 1200.
  display.setTargetSize(q->cardRect().size() * q->devicePixelRatioF());
  image->setGeometry(q->cardRect().translated(offset.toPoint()));
  placeOverlays();
  q->update();
}

QRect SwipeCard::detailsChipRect() const {
  const QRect card = cardRect();
  const QSize chip = d_->detailsChip->sizeHint();
  // QRect::right() and bottom() name the last pixel inside, hence the + 1. With a card from x 0 to
  // 399 and a chip 80 wide, the chip starts at 316 and ends at 395, which leaves 4 px free.
  return {card.right() + 1 - kChipInset - chip.width(), card.bottom() + 1 - kChipInset - chip.height(), chip.width(),
          chip.height()};
}

void SwipeCard::Private::placeOverlays() {
  const QRect card = q->cardRect();
  const bool moving = !atRest();
  int top = card.top() + kTopInsetY;
  // Stacks the top overlays downwards: a badge 24 px high puts the hint 12 + 24 + 6 = 42 px below
  // the card's top. An overlay that is not shown takes no room, and a wide one is narrowed to the
  // card less 16 px on each side.
  const auto placeTop = [&](QWidget* overlay, bool shown) {
    overlay->setVisible(shown && !moving);
    if (!shown) return;
    const QSize size = overlay->sizeHint();
    const int width = std::min(size.width(), card.width() - 2 * kTopInsetX);
    overlay->setGeometry(card.center().x() - width / 2, top, width, size.height());
    top += size.height() + kTopGap;
  };
  if (keeperBadge) placeTop(keeperBadge, true);
  placeTop(zoomHint, zoom.zoomed());
  // Set before the rectangle is asked for, because detailsChipRect is worked out from the chip's
  // current size hint.
  detailsChip->setLarge(windowSize().width() >= kBreakpointMediumWidth);
  detailsChip->setGeometry(q->detailsChipRect());
  detailsChip->setVisible(!moving);
  if (!moving) movingOverlays.clear();
}

void SwipeCard::Private::snapshotOverlays() {
  movingOverlays.clear();
  const QPoint origin = q->cardRect().topLeft();
  for (QWidget* overlay :
       {static_cast<QWidget*>(keeperBadge), static_cast<QWidget*>(zoomHint), static_cast<QWidget*>(detailsChip)}) {
    // isHidden looks at the overlay's own state and not its parents', so the snapshot does not
    // depend on the card being on screen.
    if (!overlay || overlay->isHidden()) continue;
    // Without the window's background behind it, so its rounded corners stay see-through.
    QPixmap picture(overlay->size() * overlay->devicePixelRatioF());
    picture.setDevicePixelRatio(overlay->devicePixelRatioF());
    picture.fill(Qt::transparent);
    overlay->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    // Stored relative to the card's corner, so the painter can move and tilt the picture together
    // with the card.
    movingOverlays.push_back({QPointF(overlay->pos() - origin), picture});
  }
}

void SwipeCard::Private::refreshImage() {
  const RawAwarePhotoImage::Showing showing = image->showing();
  // The photo itself is drawn by this card from shownImage, so the view appears only when it has a
  // spinner or a notice to show.
  image->setVisible(showing == RawAwarePhotoImage::Showing::spinner ||
                    showing == RawAwarePhotoImage::Showing::unavailable);
  display.setSource(image->shownImage());
  q->update();
}

const QImage& SwipeCard::Private::layer() {
  const QSize size = q->cardRect().size();
  // Zoomed, the full-resolution image; at rest and in motion the one scaled to the card.
  const QImage& picture = zoom.zoomed() || display.display().isNull() ? display.source() : display.display();
  const QColor background = Theme::instance().color(ColorRole::surfaceContainerHighest);
  const LayerKey key{size, q->devicePixelRatioF(), picture.cacheKey(), zoom, background.rgba()};
  // Offset and tilt are not in the key, so frames of a drag or fly-off reuse the layer, while each
  // step of a zoom or pan renders it again.
  if (key != layerKey_ || layer_.isNull()) {
    renderCardLayer(layer_, size, key.devicePixelRatio, background, picture, zoom);
    layerKey_ = key;
  }
  return layer_;
}

void SwipeCard::Private::paint(QPainter& painter) {
  if (cardRect().isEmpty()) return;
  const qreal dx = offset.x();
  const bool kept = decision == PhotoAction::keep;
  SwipeCardFrame frame;
  frame.card = cardRect();
  frame.offset = offset;
  frame.rotation = q->rotation();
  frame.layer = &layer();
  frame.overlays = &movingOverlays;
  // A tint announces only a new decision. A kept photo gets neither, since a right drag clears the
  // keep and a left drag is refused; a photo marked for deletion can still turn green but not red.
  frame.keepTint = kept ? QColor(Qt::transparent) : withAlpha(kKeepGreen, dx / kDecisionDistance);
  frame.deleteTint = decision ? QColor(Qt::transparent) : withAlpha(kDeleteRed, -dx / kDecisionDistance);
  paintSwipeCard(painter, frame);
}

SwipeCard::SwipeCard(bridge::PhotoDto photo, std::optional<PhotoAction> decision, LibraryClient& library,
                     PhotoSources& sources, QWidget* parent)
    : SwipeCard(std::move(photo), decision, library, sources, ImageLoader::instance(), parent) {}

SwipeCard::SwipeCard(bridge::PhotoDto photo, std::optional<PhotoAction> decision, LibraryClient& library,
                     PhotoSources& sources, ImageLoader& loader, QWidget* parent)
    : QWidget(parent), d_(std::make_unique<Private>(this, std::move(photo), decision, library, sources, loader)) {
  setObjectName(QStringLiteral("swipe.card"));
  setAttribute(Qt::WA_AcceptTouchEvents);
  setFocusPolicy(Qt::NoFocus);
  connect(d_->image, &RawAwarePhotoImage::showingChanged, this, [this] { d_->refreshImage(); });
  connect(&d_->display, &CardDisplayImage::displayChanged, this, qOverload<>(&QWidget::update));
  connect(&d_->motion, &CardOffsetAnimation::moved, this, [this](QPointF offset) { d_->setOffset(offset); });
  connect(d_->detailsChip, &QAbstractButton::clicked, this, &SwipeCard::detailsRequested);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
  // Both calls read d_, which is set only now; they also pick up whatever the image already shows,
  // as the connections report just later changes.
  d_->refreshImage();
  d_->placeOverlays();
}

// Defined here, where Private is a complete type, as unique_ptr needs in order to delete it.
SwipeCard::~SwipeCard() = default;

const bridge::PhotoDto& SwipeCard::photo() const { return d_->photo; }
std::optional<PhotoAction> SwipeCard::decision() const { return d_->decision; }

void SwipeCard::setDecision(std::optional<PhotoAction> decision) {
  d_->decision = decision;
  update();
}

void SwipeCard::setCardMargins(const QMargins& margins) {
  d_->margins = margins;
  d_->relayout();
}

QRect SwipeCard::cardRect() const { return rect().marginsRemoved(d_->margins); }

void SwipeCard::takeOverPaintBuffer(SwipeCard& former) {
  // For the same card, the lines below would throw away its own layer.
  if (&former == this) return;
  d_->layer_ = std::move(former.d_->layer_);
  // The pixels still show the former photo; the empty key makes the next paint render over them
  // instead of taking them as current.
  d_->layerKey_ = {};
  former.d_->layer_ = QImage();
  former.d_->layerKey_ = {};
}

void SwipeCard::act(PhotoAction action) { d_->act(action); }

QPointF SwipeCard::offset() const { return d_->offset; }
bool SwipeCard::showsPhoto() const {
  // All three are needed: after a resize, an image scaled to the earlier size may still be there
  // while the new one is being made.
  return d_->image->showing() == RawAwarePhotoImage::Showing::image && !d_->display.isScaling() &&
         !d_->display.display().isNull();
}
qreal SwipeCard::rotation() const { return std::clamp(d_->offset.x() / kRotationDivisor, -kMaxRotation, kMaxRotation); }
qreal SwipeCard::zoom() const { return d_->zoom.scale; }
QPointF SwipeCard::pan() const { return d_->zoom.pan; }
bool SwipeCard::isAnimating() const { return d_->motion.isRunning(); }

bool SwipeCard::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      d_->touch(*static_cast<QTouchEvent*>(event));
      event->accept();
      return true;
    case QEvent::NativeGesture:
      d_->nativeGesture(*static_cast<QNativeGestureEvent*>(event));
      return event->isAccepted();
    default:
      return QWidget::event(event);
  }
}

void SwipeCard::mousePressEvent(QMouseEvent* event) {
  // Qt can synthesize mouse events from touches, which touch() already handles; taking both would
  // run one finger through two gestures.
  if (event->button() != Qt::LeftButton || event->source() == Qt::MouseEventSynthesizedByQt) {
    event->ignore();
    return;
  }
  d_->beginGesture(event->position(), qint64(event->timestamp()), 1);
}

void SwipeCard::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  // Moves after the second press of a double click change nothing, as no gesture was begun for it
  // and updateGesture returns at once.
  d_->updateGesture(event->position(), 1, 1, qint64(event->timestamp()));
}

void SwipeCard::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // For the release that ends a double click this does nothing, because the first release has
  // already ended the gesture; only the zoom below takes effect.
  d_->endGesture(event->position(), qint64(event->timestamp()));
  if (d_->doubleClickAt) d_->doubleClick();
}

void SwipeCard::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click: no drag, the zoom changes when it is released.
  if (event->button() == Qt::LeftButton) d_->doubleClickAt = event->position();
}

void SwipeCard::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
    event->ignore();
    return;
  }
  event->accept();
  // One wheel notch is an angle of 120, so 240 counts as two notches of kWheelNotchPixels each;
  // touchpads that report pixels are used directly.
  const qreal pixelsUp = event->pixelDelta().isNull() ? event->angleDelta().y() / 120.0 * kWheelNotchPixels
                                                      : qreal(event->pixelDelta().y());
  if (pixelsUp == 0) return;
  d_->zoomTo(event->position(), d_->zoom.scale * wheelZoomFactor(pixelsUp));
}

void SwipeCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  d_->paint(painter);
}

void SwipeCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  d_->relayout();
}

void SwipeCard::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A new parent can mean another window, and the window's width chooses the size of the details
  // chip.
  if (event->type() == QEvent::ParentChange) d_->placeOverlays();
}

}  // namespace tovrin::app
