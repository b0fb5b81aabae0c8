/*
 * Draws scroll bars, check boxes, sliders and tab bar scroll buttons, and passes everything else
 * to Fusion through QProxyStyle. Qt asks pixelMetric for sizes and subControlRect for the places
 * of a control's parts, then calls drawComplexControl or drawPrimitive, which pick a helper from
 * the anonymous namespace. The scroll bar's handle and pages all derive from scrollHandle, so what
 * is drawn agrees with the places reported to Qt. The style keeps no state of its own; polish
 * turns on the hover attribute that the hover looks depend on.
 */
#include "theme/app_style.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "theme/color_scheme.h"
#include "theme/theme.h"

namespace tovrin::app {
namespace {

constexpr int kScrollBarMinHandle = 32;
constexpr int kSliderTrack = 4;
constexpr qreal kDisabledOpacity = 0.38;
constexpr qreal kHoverLayerOpacity = 0.08;

QColor role(ColorRole colourRole) { return Theme::instance().color(colourRole); }

bool enabled(const QStyleOption* option) { return option->state.testFlag(QStyle::State_Enabled); }

// A scroll button of a tab bar (Qt makes them tool buttons with an arrow).
bool isTabBarScrollButton(const QWidget* widget) {
  return widget != nullptr && qobject_cast<const QToolButton*>(widget) != nullptr &&
         qobject_cast<const QTabBar*>(widget->parentWidget()) != nullptr;
}

// Where the handle of a scroll bar without arrow buttons lies in `groove`.
QRect scrollHandle(const QStyleOptionSlider& bar, const QRect& groove) {
  // The handle's share of the groove is the page's share of the content: with values 0 to 900, a
  // page of 100 and a groove of 400 px, it is 100 * 400 / (900 + 100) = 40 px. At position 450 it
  // starts at 180, half of the 360 px left to travel.
  const bool horizontal = bar.orientation == Qt::Horizontal;
  const int length = horizontal ? groove.width() : groove.height();
  // Uses 64 bits, since maximum minus minimum, or page times length, may exceed an int.
  const qint64 range = qint64(bar.maximum) - bar.minimum;
  int handle = range > 0 ? int(qint64(bar.pageStep) * length / (range + std::max(bar.pageStep, 1))) : length;
  // The lower bound gives way in a groove shorter than the minimum: at 20 px both bounds are 20,
  // while 32 and 20 would break std::clamp's rule that the low bound is not above the high one.
  handle = std::clamp(handle, std::min(kScrollBarMinHandle, length), length);
  const int start =
      QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - handle, bar.upsideDown);
  return horizontal ? QRect(groove.x() + start, groove.y(), handle, groove.height())
                    : QRect(groove.x(), groove.y() + start, groove.width(), handle);
}

void drawScrollBar(const QStyleOptionSlider& bar, const QRect& handle, QPainter* painter) {
  // Stronger while the bar is pressed or the pointer is over the handle; hovering over the rest of
  // the bar changes nothing.
  const bool active =
      bar.state.testFlag(QStyle::State_Sunken) ||
      (bar.activeSubControls.testFlag(QStyle::SC_ScrollBarSlider) && bar.state.testFlag(QStyle::State_MouseOver));
  // Takes two pixels off each side: a bar 10 px thick shows a 6 px handle with ends of radius 3.
  const QRectF shape = QRectF(handle).adjusted(2, 2, -2, -2);
  const qreal radius = std::min(shape.width(), shape.height()) / 2;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(withOpacity(role(ColorRole::onSurfaceVariant), active ? 0.72 : 0.42));
  painter->drawRoundedRect(shape, radius, radius);
  painter->restore();
}

// A rounded box: outlined when unchecked, filled with a drawn check mark (or a dash when
// partly checked) otherwise.
void drawCheckBox(const QStyleOption& option, QPainter* painter) {
  const bool on = option.state.testFlag(QStyle::State_On);
  // Qt marks a partly checked box with State_NoChange; it wins over State_On when the mark is
  // chosen.
  const bool partly = option.state.testFlag(QStyle::State_NoChange);
  const qreal opacity = enabled(&option) ? 1.0 : kDisabledOpacity;
  // The box is never larger than the given rectangle, so a small cell shrinks it and, through s,
  // its mark.
  const int side = std::min({option.rect.width(), option.rect.height(), AppStyle::kCheckBoxSize});
  QRectF box(0, 0, side, side);
  box.moveCenter(QRectF(option.rect).center());
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (!on && !partly) {
    painter->setPen(QPen(withOpacity(role(ColorRole::onSurfaceVariant), opacity), 2));
    painter->setBrush(Qt::NoBrush);
    // The pen is centred on the path: one pixel inward keeps the 2 px outline inside the box.
    painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
  } else {
    painter->setPen(Qt::NoPen);
    painter->setBrush(withOpacity(enabled(&option) ? role(ColorRole::primary) : role(ColorRole::onSurface), opacity));
    painter->drawRoundedRect(box, 3, 3);
    QPen mark(role(ColorRole::onPrimary), 2);
    mark.setCapStyle(Qt::RoundCap);
    mark.setJoinStyle(Qt::RoundJoin);
    painter->setPen(mark);
    const qreal s = box.width();
    const QPointF at = box.topLeft();
    if (partly) {
      painter->drawLine(at + QPointF(0.28 * s, 0.5 * s), at + QPointF(0.72 * s, 0.5 * s));
    } else {
      QPainterPath tick;
      // The points are fractions of the side: 18 px puts the tick's start at (4.32, 9.36), its
      // corner at (7.56, 12.6) and its end at (13.68, 5.76).
      tick.moveTo(at + QPointF(0.24 * s, 0.52 * s));
      tick.lineTo(at + QPointF(0.42 * s, 0.70 * s));
      tick.lineTo(at + QPointF(0.76 * s, 0.32 * s));
      painter->drawPath(tick);
    }
  }
  if (option.state.testFlag(QStyle::State_HasFocus)) {
    painter->setPen(QPen(role(ColorRole::primary), 2));
    painter->setBrush(Qt::NoBrush);
    // The ring's 2 px stroke covers 2 to 4 px outside the box, which leaves a gap between them.
    painter->drawRoundedRect(box.adjusted(-3, -3, 3, 3), 5, 5);
  }
  painter->restore();
}

// A 4 px track, in the primary colour up to the handle, and a round handle.
void drawSlider(const QStyleOptionSlider& slider, const QRect& groove, const QRect& handle, QPainter* painter) {
  const bool horizontal = slider.orientation == Qt::Horizontal;
  const qreal opacity = enabled(&slider) ? 1.0 : kDisabledOpacity;
  const QColor active = enabled(&slider) ? role(ColorRole::primary) : role(ColorRole::onSurface);
  QRectF track = groove;
  if (horizontal) {
    // QRect::center names a pixel and 0.5 moves to its middle: a groove 21 px high from y 0 has
    // centre 10, so the track runs from 8.5 to 12.5. The top is set first, because setTop keeps
    // the bottom and changes the height, and setHeight then keeps the top.
    track.setTop(groove.center().y() - kSliderTrack / 2.0 + 0.5);
    track.setHeight(kSliderTrack);
  } else {
    track.setLeft(groove.center().x() - kSliderTrack / 2.0 + 0.5);
    track.setWidth(kSliderTrack);
  }
  QRectF filled = track;
  const QPointF centre = QRectF(handle).center();
  const bool fromEnd = horizontal ? slider.upsideDown : !slider.upsideDown;
  if (horizontal) {
    fromEnd ? filled.setLeft(centre.x()) : filled.setRight(centre.x());
  } else {
    fromEnd ? filled.setTop(centre.y()) : filled.setBottom(centre.y());
  }
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(withOpacity(role(ColorRole::outlineVariant), opacity));
  painter->drawRoundedRect(track, kSliderTrack / 2.0, kSliderTrack / 2.0);
  painter->setBrush(withOpacity(active, opacity));
  painter->drawRoundedRect(filled, kSliderTrack / 2.0, kSliderTrack / 2.0);
  // The knob is a circle even if the handle's rectangle is not square, and at most kSliderHandle
  // wide.
  const qreal diameter = std::min({qreal(handle.width()), qreal(handle.height()), qreal(AppStyle::kSliderHandle)});
  QRectF knob(0, 0, diameter, diameter);
  knob.moveCenter(centre);
  if (slider.state.testFlag(QStyle::State_HasFocus) || slider.state.testFlag(QStyle::State_MouseOver)) {
    // The halo goes under the knob and reaches 4 px beyond it, so a 20 px knob gets a 28 px halo.
    painter->setBrush(withOpacity(active, 0.12));
    painter->drawEllipse(knob.adjusted(-4, -4, 4, 4));
  }
  painter->setBrush(withOpacity(active, opacity));
  painter->drawEllipse(knob);
  painter->restore();
}

// A chevron pointing the way of `element`.
void drawChevron(QStyle::PrimitiveElement element, const QStyleOption& option, QPainter* painter) {
  const QRectF area = option.rect;
  // Half the chevron's longer extent: a 20 px square gives 4, so the left chevron runs (12, 6),
  // (8, 10), (12, 14).
  const qreal half = std::min(area.width(), area.height()) / 5;
  const QPointF c = area.center();
  QPolygonF points;
  switch (element) {
    case QStyle::PE_IndicatorArrowLeft:
      points << c + QPointF(half / 2, -half) << c + QPointF(-half / 2, 0) << c + QPointF(half / 2, half);
      break;
    case QStyle::PE_IndicatorArrowRight:
      points << c + QPointF(-half / 2, -half) << c + QPointF(half / 2, 0) << c + QPointF(-half / 2, half);
      break;
    case QStyle::PE_IndicatorArrowUp:
      points << c + QPointF(-half, half / 2) << c + QPointF(0, -half / 2) << c + QPointF(half, half / 2);
      break;
    // This is the down arrow; drawPrimitive passes no element but the four arrows.
    default:
      points << c + QPointF(-half, -half / 2) << c + QPointF(0, half / 2) << c + QPointF(half, -half / 2);
      break;
  }
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  QPen pen(withOpacity(role(ColorRole::onSurfaceVariant), enabled(&option) ? 1.0 : kDisabledOpacity), 2);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter->setPen(pen);
  painter->drawPolyline(points);
  painter->restore();
}

}  // namespace

// The proxy takes ownership of the Fusion style.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

// Fusion asks for metrics through its proxy, so these values also steer the layout it does itself,
// such as the slider's handle.
int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_ScrollBarExtent:
      return kScrollBarThickness;
    case PM_ScrollBarSliderMin:
      return kScrollBarMinHandle;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
      return kCheckBoxSize;
    case PM_SliderThickness:
    case PM_SliderLength:
    case PM_SliderControlThickness:
      return kSliderHandle;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                               const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || bar == nullptr) return QProxyStyle::subControlRect(control, option, part, widget);
  const QRect groove = bar->rect;
  const QRect handle = scrollHandle(*bar, groove);
  const bool horizontal = bar->orientation == Qt::Horizontal;
  switch (part) {
    case SC_ScrollBarGroove:
      return groove;
    case SC_ScrollBarSlider:
      return handle;
    // The pages fill what the handle leaves: with a vertical handle from 180 to 219 in a groove of
    // 400 px, they are 0 to 179 and 220 to 399. With the handle at one end, the page on that side
    // is empty.
    case SC_ScrollBarSubPage:
      return horizontal ? QRect(groove.topLeft(), QPoint(handle.left() - 1, groove.bottom()))
                        : QRect(groove.topLeft(), QPoint(groove.right(), handle.top() - 1));
    case SC_ScrollBarAddPage:
      return horizontal ? QRect(QPoint(handle.right() + 1, groove.top()), groove.bottomRight())
                        : QRect(QPoint(groove.left(), handle.bottom() + 1), groove.bottomRight());
    default:
      return {};  // no arrow buttons
  }
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const {
  const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control == CC_ScrollBar && slider != nullptr) {
    // Only the handle is painted; the groove gets no colour of its own.
    drawScrollBar(*slider, subControlRect(control, option, SC_ScrollBarSlider, widget), painter);
    return;
  }
  if (control == CC_Slider && slider != nullptr) {
    // The slider's rectangles come through proxy() from Fusion, so the handle is drawn where the
    // mouse finds it.
    drawSlider(*slider, proxy()->subControlRect(control, option, SC_SliderGroove, widget),
               proxy()->subControlRect(control, option, SC_SliderHandle, widget), painter);
    return;
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck:
      drawCheckBox(*option, painter);
      return;
    case PE_PanelButtonTool:
      if (isTabBarScrollButton(widget)) {
        // Opaque over the tabs it covers, with a hover layer.
        painter->fillRect(option->rect, role(ColorRole::surface));
        if (option->state.testFlag(State_MouseOver) && enabled(option)) {
          painter->fillRect(option->rect, withOpacity(role(ColorRole::onSurface), kHoverLayerOpacity));
        }
        return;
      }
      break;
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
    case PE_IndicatorArrowUp:
    case PE_IndicatorArrowDown:
      if (isTabBarScrollButton(widget)) {
        drawChevron(element, *option, painter);
        return;
      }
      break;
    default:
      break;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// Scroll buttons are recognised by their parent, so they have to be children of the tab bar by the
// time they are polished.
void AppStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  // Hover repaints the scroll bar's handle and the tab bar's scroll buttons.
  if (widget->inherits("QScrollBar") || widget->inherits("QSlider") || isTabBarScrollButton(widget)) {
    widget->setAttribute(Qt::WA_Hover);
  }
}

}  // namespace tovrin::app
