/*
 * Flies the application icon from one rectangle to another on an overlay that covers the window. A
 * single animation from 0 to 1 drives it: each new value asks for a repaint, and painting works
 * out the icon's place from the current value. When the animation finishes, arrived is triggered.
 */
#include "widgets/keeper_welcome/logo_flight.h"

#include <QEvent>
#include <QPainter>

#include "theme/brand_assets.h"
#include "widgets/keeper_welcome/scene_easing.h"

namespace tovrin::app {
namespace {

QEasingCurve flightCurve() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0.5, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
  return curve;
}

QRectF between(const QRectF& a, const QRectF& b, double x) {
  using keeper_scene::lerp;
  return {lerp(a.x(), b.x(), x), lerp(a.y(), b.y(), x), lerp(a.width(), b.width(), x), lerp(a.height(), b.height(), x)};
}

}  // namespace

LogoFlight::LogoFlight(QWidget* window, const QRectF& from, const QRectF& to)
    : QWidget(window), from_(from), to_(to), icon_(brandAssetResource(BrandAsset::appIcon)) {
  setObjectName(QStringLiteral("scan.welcomeFlight"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The overlay fills the window from its top left corner, so both rectangles are read in the
  // window's coordinates.
  setGeometry(window->rect());
  window->installEventFilter(this);  // follows the window's size
  motion_.setStartValue(0.0);
  motion_.setEndValue(1.0);
  motion_.setDuration(kFlightMs);
  motion_.setEasingCurve(flightCurve());
  connect(&motion_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  connect(&motion_, &QVariantAnimation::finished, this, &LogoFlight::arrived);
  // A child widget added to a visible window stays hidden until shown, and raise puts it above its
  // siblings. The animation starts last, once its signals are connected.
  show();
  raise();
  motion_.start();
}

QRectF LogoFlight::iconRect() const { return between(from_, to_, motion_.currentValue().toDouble()); }

bool LogoFlight::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  // Lets the event go on, so the window still handles its own resize.
  return false;
}

void LogoFlight::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  icon_.render(&painter, iconRect());
}

}  // namespace tovrin::app
