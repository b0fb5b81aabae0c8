/*
 * Paints equal segments over the widget's width and keeps the index of the chosen one. Clicks,
 * arrow keys and assistive tools all choose through setCurrentIndex(), which checks the range and
 * emits the signal. Painting and the accessible parts take their geometry from segmentRect().
 */
#include "packages/ui_kit/segmented_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "packages/ui_kit/segmented_control_accessible.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "theme/type_scale.h"

namespace tovrin::app {

namespace {

constexpr int kPadding = 12;
constexpr int kCheckSize = 18;
constexpr int kCheckGap = 8;

}  // namespace

SegmentedControl::SegmentedControl(const QStringList& labels, QWidget* parent) : QWidget(parent), labels_(labels) {
  setFont(textFont(TextStyle::labelLarge));
  setFocusPolicy(Qt::StrongFocus);
  installSegmentedControlAccessibility();
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void SegmentedControl::setCurrentIndex(int index) {
  // Callers rely on this check: a release outside the segments passes -1, and an arrow key at
  // either end passes an index just out of range.
  if (index < 0 || index >= count() || index == current_) return;
  current_ = index;
  update();
  // Emitted last, so a slot already reads the new index.
  emit currentChanged(index);
}

QString SegmentedControl::segmentIdentifier(int index) const {
  // Missing keys fall back to the number: with one key "light", segment 1 of "theme" is "theme.1".
  const QString key = index < keys_.size() ? keys_.at(index) : QString::number(index);
  return objectName() + QLatin1Char('.') + key;
}

void SegmentedControl::setLabels(const QStringList& labels) {
  labels_ = labels;
  // Keeps the choice within the new labels, or at 0 when there are none. This does not emit
  // currentChanged, so a caller that shortens the list must read the index itself.
  current_ = std::min(current_, std::max(0, count() - 1));
  updateGeometry();
  update();
}

QRect SegmentedControl::segmentRect(int index) const {
  if (count() == 0) return {};
  // Both edges come from the same formula, so neighbours meet without gaps and rounding is spread:
  // 100 wide with 3 segments gives widths 33, 33 and 34.
  const int left = width() * index / count();
  const int right = width() * (index + 1) / count();
  return {left, 0, right - left, height()};
}

int SegmentedControl::segmentAt(int x) const {
  if (count() == 0 || x < 0 || x >= width()) return -1;
  return x * count() / width();
}

QSize SegmentedControl::sizeHint() const {
  int widest = 0;
  // Every segment gets room for the widest label and the check, so choosing another never changes
  // the hint. Two labels, the widest 50, give 2 * (24 + 18 + 8 + 50) = 200.
  for (const QString& label : labels_) widest = std::max(widest, textAdvance(font(), label));
  return {count() * (kPadding * 2 + kCheckSize + kCheckGap + widest), kHeight};
}

void SegmentedControl::paintEvent(QPaintEvent*) {
  const Theme& theme = Theme::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by half a pixel so the 1 px pen lies within the widget.
  const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = outline.height() / 2;
  QPainterPath shape;
  shape.addRoundedRect(outline, radius, radius);
  painter.save();
  // The clip gives the fill of an end segment its round corners; restore() lifts it before the
  // outline is drawn.
  painter.setClipPath(shape);
  painter.fillRect(segmentRect(current_), theme.color(ColorRole::secondaryContainer));
  painter.restore();
  painter.setPen(QPen(theme.color(ColorRole::outline), 1));
  painter.drawPath(shape);
  for (int index = 1; index < count(); ++index) {
    const qreal x = segmentRect(index).left() + 0.5;
    painter.drawLine(QPointF(x, 0), QPointF(x, height()));
  }
  for (int index = 0; index < count(); ++index) {
    const bool chosen = index == current_;
    const QColor content = theme.color(chosen ? ColorRole::onSecondaryContainer : ColorRole::onSurface);
    const QRect segment = segmentRect(index);
    const int textWidth = textAdvance(font(), labels_.at(index));
    const int contentWidth = textWidth + (chosen ? kCheckSize + kCheckGap : 0);
    // Centres check and label together, but never starts closer than the padding: a chosen label
    // 50 wide in a segment of 120 starts at (120 - 76) / 2 = 22.
    int x = segment.left() + std::max(kPadding, (segment.width() - contentWidth) / 2);
    if (chosen) {
      painter.drawPixmap(x, (height() - kCheckSize) / 2,
                         iconPixmap(u"check", kCheckSize, content, devicePixelRatioF()));
      x += kCheckSize + kCheckGap;
    }
    painter.setPen(content);
    // QRect::right() is left + width - 1, hence the + 1. The label is elided to the same width it
    // is drawn in.
    painter.drawText(QRect(x, 0, segment.right() - x - kPadding + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(labels_.at(index), Qt::ElideRight, segment.right() - x - kPadding + 1));
  }
  if (hasFocus()) {
    painter.setPen(QPen(theme.color(ColorRole::secondary), 2));
    painter.drawRoundedRect(outline.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  }
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) setCurrentIndex(segmentAt(event->position().toPoint().x()));
  QWidget::mouseReleaseEvent(event);
}

void SegmentedControl::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      setCurrentIndex(current_ - 1);
      // Returning without the base class keeps the arrow key here, even at an end where the choice
      // stays put.
      return;
    case Qt::Key_Right:
      setCurrentIndex(current_ + 1);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

}  // namespace tovrin::app
