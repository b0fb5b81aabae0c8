/*
 * Animates the height a holder reports rather than its geometry: shownHeight_ feeds both size
 * hints, and the fixed vertical policy makes a parent layout follow them. Opening, closing and a
 * content's layout request meet in retarget(), which lands at once or animates from the height now
 * shown.
 */
#include "packages/ui_kit/size_transition.h"

#include <QEvent>
#include <QVariantAnimation>
#include <algorithm>

#include "theme/motion_preference.h"

namespace tovrin::app {

SizeTransition::SizeTransition(QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content), animation_(new QVariantAnimation(this)) {
  content_->setParent(this);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  animation_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& height) { setShownHeight(height.toInt()); });
  // finished comes when the animation reaches its end, not when stop() interrupts it, so content
  // being closed stays visible until the holder has shrunk to 0.
  connect(animation_, &QVariantAnimation::finished, this, [this] { content_->setVisible(open_); });
  shownHeight_ = targetHeight();
}

void SizeTransition::setOpen(bool open) {
  if (open == open_) return;
  open_ = open;
  // Shown before the holder grows, so the content is there to be uncovered.
  if (open) content_->show();
  retarget();
}

int SizeTransition::contentHeight() const {
  const int wanted = content_->hasHeightForWidth() ? content_->heightForWidth(width()) : content_->sizeHint().height();
  return std::clamp(wanted, content_->minimumHeight(), content_->maximumHeight());
}

int SizeTransition::targetHeight() const { return open_ ? contentHeight() : 0; }

void SizeTransition::retarget() {
  const int target = targetHeight();
  // Starting again from shownHeight_ avoids a jump: closed halfway at 60 of 100, it runs from 60
  // to 0.
  animation_->stop();
  const int duration = MotionPreference::instance().duration(kDurationMs);
  if (duration == 0 || target == shownHeight_) {
    setShownHeight(target);
    content_->setVisible(open_);
    return;
  }
  animation_->setStartValue(shownHeight_);
  animation_->setEndValue(target);
  animation_->setDuration(duration);
  animation_->start();
}

void SizeTransition::setShownHeight(int height) {
  shownHeight_ = height;
  updateGeometry();
}

QSize SizeTransition::sizeHint() const { return {content_->sizeHint().width(), shownHeight_}; }

QSize SizeTransition::minimumSizeHint() const { return {content_->minimumSizeHint().width(), shownHeight_}; }

void SizeTransition::resizeEvent(QResizeEvent* event) {
  // The content gets its full height, not the holder's; the holder's edge clips the rest.
  content_->setGeometry(0, 0, width(), contentHeight());
  QWidget::resizeEvent(event);
}

bool SizeTransition::event(QEvent* event) {
  // The content asks for another size (Qt posts its request to the parent): follow it.
  if (event->type() == QEvent::LayoutRequest && open_ && animation_->state() != QAbstractAnimation::Running &&
      targetHeight() != shownHeight_) {
    content_->resize(width(), contentHeight());
    retarget();
  }
  return QWidget::event(event);
}

}  // namespace tovrin::app
