/*
 * Draws an arc whose start angle comes from a looping animation. Showing the widget and a change
 * of the motion preference both lead to followMotion(), which starts or stops the loop; hiding
 * stops it directly. The angle is kept when the loop stops, so the arc stands where it was.
 */
#include "packages/ui_kit/spinner.h"

#include <QPainter>
#include <QVariantAnimation>

#include "theme/motion_preference.h"
#include "theme/theme.h"

namespace tovrin::app {

namespace {

constexpr int kArcDegrees = 270;

}  // namespace

Spinner::Spinner(QWidget* parent, int size) : QWidget(parent), size_(size), turning_(new QVariantAnimation(this)) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  turning_->setStartValue(0.0);
  turning_->setEndValue(360.0);
  turning_->setDuration(kTurnMs);
  // -1 loops until stop() is called.
  turning_->setLoopCount(-1);
  connect(turning_, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
    angle_ = angle.toReal();
    update();
  });
  connect(&MotionPreference::instance(), &MotionPreference::changed, this, &Spinner::followMotion);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

bool Spinner::isTurning() const { return turning_->state() == QAbstractAnimation::Running; }

void Spinner::followMotion() {
  if (isVisible() && MotionPreference::instance().animationsEnabled()) {
    if (!isTurning()) turning_->start();
  } else {
    turning_->stop();
  }
}

void Spinner::setColour(const QColor& colour) {
  colour_ = colour;
  update();
}

void Spinner::showEvent(QShowEvent* event) {
  followMotion();
  QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent* event) {
  turning_->stop();
  QWidget::hideEvent(event);
}

void Spinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A tenth of the size, but at least 2: size 40 gives 4, size 16 gives 2 instead of 1.6.
  const qreal stroke = std::max(2.0, size_ / 10.0);
  const QColor colour = colour_.value_or(Theme::instance().color(ColorRole::primary));
  painter.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap));
  // The pen is centred on the path, so half its width is taken off each side to keep the arc
  // inside: size 40 with stroke 4 leaves 2 to 38.
  const QRectF circle = QRectF(0, 0, size_, size_).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
  // Qt counts sixteenths of a degree, anticlockwise from three o'clock.
  painter.drawArc(circle, static_cast<int>((90 - angle_) * 16), -kArcDegrees * 16);
}

}  // namespace tovrin::app
