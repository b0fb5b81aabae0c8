/*
 * Dims the parent except for a rounded hole over the anchor's control, and keeps hole and callout
 * in step with that control. An event filter on the control and its ancestors up to the parent
 * notices changes; measureSoon folds a burst of them into one measure on the next turn, which
 * replaces hole_ if it differs, places the callout again and repaints. While hole_ is empty,
 * callout layout and painting do nothing. After release() the filters stay installed but no longer
 * lead to measuring.
 */
#include "widgets/coach_mark/coach_mark_overlay.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

#include "shell/fitted_height.h"
#include "widgets/coach_mark/coach_mark_anchor.h"
#include "widgets/coach_mark/coach_mark_callout.h"
#include "widgets/coach_mark/coach_mark_placement.h"

namespace tovrin::app {

namespace {

// Out of 255, so the scrim is 60% black.
constexpr int kScrimAlpha = 153;
constexpr qreal kHoleRadius = 10;
constexpr qreal kOutlineWidth = 2;

bool movesTheTarget(QEvent::Type type) {
  switch (type) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
    case QEvent::Paint:  // a painted control may have moved inside its host
      return true;
    default:
      return false;
  }
}

}  // namespace

CoachMarkOverlay::CoachMarkOverlay(CoachMarkAnchor* anchor, const CoachMarkCopy& copy, QWidget* parent)
    : QWidget(parent), anchor_(anchor), callout_(new CoachMarkCallout(copy, this)) {
  setObjectName(QStringLiteral("coachMark.overlay"));
  setGeometry(parent->rect());
  connect(callout_, &CoachMarkCallout::gotItClicked, this, &CoachMarkOverlay::dismissRequested);
  const std::optional<QRect> box = anchor->boxIn(parent);
  if (!box) {
    // Nothing to point at: the tip ends as if dismissed, once this turn is over.
    QTimer::singleShot(0, this, &CoachMarkOverlay::dismissRequested);
    // hole_ stays empty and no filter is installed, so this constructor leaves the overlay hidden.
    return;
  }
  // A box at (100, 200) of 80 × 40 gives a hole at (94, 194) of 92 × 52.
  hole_ =
      QRectF(*box).adjusted(-kCoachMarkHoleMargin, -kCoachMarkHoleMargin, kCoachMarkHoleMargin, kCoachMarkHoleMargin);
  watchTarget();
  layOutCallout();
  show();
  raise();
}

void CoachMarkOverlay::release() { released_ = true; }

void CoachMarkOverlay::watchTarget() {
  // Includes the parent itself, whose resizes eventFilter needs to see.
  for (QWidget* at = anchor_->control(); at != nullptr; at = at->parentWidget()) {
    at->installEventFilter(this);
    if (at == parentWidget()) break;
  }
}

bool CoachMarkOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (!released_) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    if (movesTheTarget(event->type())) measureSoon();
  }
  // The base returns false, so the watched widgets still receive their events.
  return QWidget::eventFilter(watched, event);
}

void CoachMarkOverlay::measureSoon() {
  if (measureQueued_) return;
  measureQueued_ = true;
  // After the turn: layouts have then placed the control where it ends up.
  QTimer::singleShot(0, this, [this] {
    // Cleared before measuring, so that an event caused by the measuring can queue another round.
    measureQueued_ = false;
    measure();
  });
}

void CoachMarkOverlay::measure() {
  // Either may have changed between queueing and running; anchor_ turns null when the anchor is
  // destroyed.
  if (released_ || !anchor_) return;
  const std::optional<QRect> box = anchor_->boxIn(parentWidget());
  if (!box) return;  // stays where it was
  const QRectF hole =
      QRectF(*box).adjusted(-kCoachMarkHoleMargin, -kCoachMarkHoleMargin, kCoachMarkHoleMargin, kCoachMarkHoleMargin);
  // Repainting this see-through layer can repaint the parent, whose Paint event leads back here;
  // without this check the two could keep each other going.
  if (hole == hole_) return;
  hole_ = hole;
  layOutCallout();
  update();
}

void CoachMarkOverlay::layOutCallout() {
  if (!hole_) return;
  const CalloutPlacement placement = placeCallout(QSizeF(size()), *hole_);
  const int width = static_cast<int>(std::lround(placement.width));
  const int height = fittedHeight(*callout_, width);
  // When y fixes the bottom edge, the height is taken off: y 388 and height 100 give top 288.
  const qreal top = placement.edge == CalloutPlacement::Edge::top ? placement.y : placement.y - height;
  callout_->setGeometry(static_cast<int>(std::lround(placement.left)), static_cast<int>(std::lround(top)), width,
                        height);
}

void CoachMarkOverlay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOutCallout();
}

void CoachMarkOverlay::paintEvent(QPaintEvent*) {
  if (!hole_) return;
  QPainterPath hole;
  hole.addRoundedRect(*hole_, kHoleRadius, kHoleRadius);
  QPainterPath scrim;
  scrim.addRect(rect());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(scrim.subtracted(hole), QColor(0, 0, 0, kScrimAlpha));
  painter.setPen(QPen(Qt::white, kOutlineWidth));
  painter.setBrush(Qt::NoBrush);
  // The pen is centred on the path, so 1 pixel of the outline lies on each side of the hole's
  // edge.
  painter.drawPath(hole);
}

// Every click stops here, on the hole as on the scrim: only "Got it" ends the tip.
void CoachMarkOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }
void CoachMarkOverlay::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void CoachMarkOverlay::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace tovrin::app
