/*
 * Shows a picture over a widget and lowers its opacity step by step until the overlay removes
 * itself. The animation drives repaints through opacity_, and an event filter on the target keeps
 * the overlay the same size as the widget below.
 */
#include "theme/fade_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace tovrin::app {

FadeOverlay* FadeOverlay::fadeOut(QWidget* target, const QPixmap& picture, int durationMs) {
  if (!target || picture.isNull() || durationMs <= 0) return nullptr;
  return new FadeOverlay(target, picture, durationMs);
}

FadeOverlay::FadeOverlay(QWidget* target, const QPixmap& picture, int durationMs) : QWidget(target), picture_(picture) {
  setObjectName(QStringLiteral("fadeOverlay"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setGeometry(target->rect());
  // A child widget is not resized with its parent unless a layout does it, so the overlay watches
  // the target's resize events.
  target->installEventFilter(this);

  animation_ = new QVariantAnimation(this);
  animation_->setStartValue(1.0);
  animation_->setEndValue(0.0);
  animation_->setDuration(durationMs);
  // The steps are linear: with 200 ms, the picture is at opacity 0.5 after 100 ms.
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    opacity_ = value.toReal();
    update();
  });
  connect(animation_, &QVariantAnimation::finished, this, &QObject::deleteLater);
  // A child added to a parent that is already visible stays hidden until it is shown.
  show();
  raise();
  animation_->start();
}

void FadeOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setOpacity(opacity_);
  // Drawn into the whole rectangle, so the picture stretches if the target is resized during the
  // fade.
  painter.drawPixmap(rect(), picture_);
}

bool FadeOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}

}  // namespace tovrin::app
