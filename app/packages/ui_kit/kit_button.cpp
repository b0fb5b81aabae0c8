/*
 * Paints a labelled button that adapts to the width it gets. sizeHint, the width of icon and label
 * on one line, is the yardstick: below it a button with a wrapping label breaks the label over
 * lines, one with an icon shows the icon alone, and one without an icon elides its text.
 * labelStart and sidePadding supply the measures for the size hints and the wrapped label. Colours
 * are worked out afresh at each paint from kind, tone, enabled state and theme.
 */
#include "packages/ui_kit/kit_button.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

#include "theme/icon_font.h"
#include "theme/theme.h"
#include "theme/type_scale.h"

namespace tovrin::app {

namespace {

constexpr int kPadding = 24;  // each side of a contained button's label
constexpr int kIconSidePadding = 16;
constexpr int kIconGap = 8;
constexpr int kWrappedPadding = 10;  // above and below a label wrapped over more lines
// Shared by measuring and painting, so that the lines break at the same words in both.
constexpr int kWrapFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

}  // namespace

KitButton::KitButton(ButtonKind kind, const QString& text, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
  setText(text);
  setFont(textFont(TextStyle::labelLarge));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);  // repaints as the pointer enters and leaves
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void KitButton::setKind(ButtonKind kind) {
  kind_ = kind;
  update();
}

void KitButton::setTone(const ButtonTone& tone) {
  tone_ = tone;
  update();
}

void KitButton::setIconName(const QString& name) {
  iconName_ = name;
  updateGeometry();
  update();
}

void KitButton::setIconAtEnd(bool atEnd) {
  iconAtEnd_ = atEnd;
  // A repaint is enough: the width sizeHint answers is the same with the icon at either end.
  update();
}

void KitButton::setIconTurn(qreal turns) {
  // An unchanged turn costs no repaint, which matters when this is called at each step of an
  // animation.
  if (turns == iconTurn_) return;
  iconTurn_ = turns;
  update();
}

void KitButton::paintIcon(QPainter& painter, int x, const QColor& colour) const {
  const QPixmap icon = iconPixmap(iconName_, kIconSize, colour, devicePixelRatioF());
  const QPointF topLeft(x, (height() - kIconSize) / 2);
  // Without a turn the pixmap is drawn as it is, with no smoothing to blur it.
  if (iconTurn_ == 0) {
    painter.drawPixmap(topLeft, icon);
    return;
  }
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Moves the origin to the icon's centre so that it spins in place; a turn of 0.25 becomes 90
  // degrees. The restore below undoes this for the label drawn afterwards.
  painter.translate(topLeft + QPointF(kIconSize / 2.0, kIconSize / 2.0));
  painter.rotate(iconTurn_ * 360.0);
  painter.drawPixmap(QPointF(-kIconSize / 2.0, -kIconSize / 2.0), icon);
  painter.restore();
}

ButtonColors KitButton::colors() const { return buttonColors(kind_, tone_, isEnabled(), Theme::instance().colors()); }

void KitButton::setLabelWraps(bool wraps) {
  labelWraps_ = wraps;
  QSizePolicy policy = sizePolicy();
  policy.setVerticalPolicy(wraps ? QSizePolicy::Preferred : QSizePolicy::Fixed);
  // Layouts call heightForWidth only when the size policy has this flag, so without it a wrapped
  // label would not get its extra height.
  policy.setHeightForWidth(wraps);
  setSizePolicy(policy);
  updateGeometry();
  update();
}

int KitButton::sidePadding() const { return kind_ == ButtonKind::text ? kTextPadding : kPadding; }

// Where the label begins, counted from the left with the icon in front. A contained button without
// an icon gives 24; with one, 16 + kIconSize + 8, as the icon sits closer to the edge than text
// does.
int KitButton::labelStart() const {
  if (iconName_.isEmpty()) return sidePadding();
  return (kind_ == ButtonKind::text ? kTextPadding : kIconSidePadding) + kIconSize + kIconGap;
}

// Always the width on one line, even when the label wraps: paintEvent and showsIconOnly compare
// the actual width with it to choose a form.
QSize KitButton::sizeHint() const { return {labelStart() + textAdvance(font(), text()) + sidePadding(), kHeight}; }

QSize KitButton::minimumSizeHint() const {
  if (!labelWraps_) return sizeHint();
  // Wrapped, the label needs its longest word on a line.
  int widest = 0;
  for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    // For "Save all changes" the widest word is most likely "changes"; a layout that keeps to this
    // minimum never has to break inside a word.
    widest = std::max(widest, textAdvance(font(), word));
  }
  return {labelStart() + widest + sidePadding(), kHeight};
}

int KitButton::wrappedLabelHeight(int width) const {
  // At least 1, so that a width smaller than the paddings still gives a valid rectangle to measure
  // in.
  const int labelWidth = std::max(1, width - labelStart() - sidePadding());
  return fontMetrics().boundingRect(QRect(0, 0, labelWidth, QWIDGETSIZE_MAX), kWrapFlags, text()).height();
}

int KitButton::heightForWidth(int width) const {
  if (!labelWraps_) return QAbstractButton::heightForWidth(width);
  // A label 60 high asks for 60 + 20 = 80, while a short one keeps the usual kHeight.
  return std::max(kHeight, wrappedLabelHeight(width) + 2 * kWrappedPadding);
}

// Asked by both the tooltip and the painting, so the label is offered on hover exactly when it is
// not drawn.
bool KitButton::showsIconOnly() const { return !labelWraps_ && !iconName_.isEmpty() && width() < sizeHint().width(); }

bool KitButton::event(QEvent* event) {
  // Shown by its icon alone, it tells its label on hover unless it has a tooltip of its own.
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && showsIconOnly()) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    // Marks the event as handled, so the base class does not process the tooltip again.
    return true;
  }
  return QAbstractButton::event(event);
}

void KitButton::paintEvent(QPaintEvent*) {
  const ButtonColors colours = colors();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = std::min<qreal>(shape.height(), kHeight) / 2;  // a wrapped label's button stays as round
  QPainterPath path;
  path.addRoundedRect(shape, radius, radius);
  painter.fillPath(path, colours.container);
  // The hover or press tint lies over the container and under the label, in the label's own
  // colour.
  const QColor layer = withOpacity(colours.content, stateLayerOpacity(underMouse() && isEnabled(), isDown()));
  painter.fillPath(path, layer);
  if (colours.outline.alpha() > 0) {
    painter.setPen(QPen(colours.outline, 1));
    painter.drawPath(path);
  }
  if (hasFocus()) {
    painter.setPen(QPen(Theme::instance().color(ColorRole::secondary), 2));
    // The ring lies 1 further in, and its radius shrinks by 1 too, so it runs parallel to the
    // edge.
    painter.drawRoundedRect(shape.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  }

  // A wrapping label that fits on one line passes on to the single-line painting below.
  if (labelWraps_ && width() < sizeHint().width()) {
    paintWrappedLabel(painter, colours.content);
    return;
  }
  if (showsIconOnly()) {
    // A text button's icon stays where its label would start; a contained one centres it.
    const int iconX = kind_ == ButtonKind::text ? kTextPadding : (width() - kIconSize) / 2;
    paintIcon(painter, iconX, colours.content);
    return;
  }
  const QSize content = sizeHint();
  // In a button 200 wide with content of 120, x is 40. The paddings belong to the content width,
  // so they are added to x afterwards.
  int x = std::max(0, (width() - content.width()) / 2);  // centred; from the left when squeezed
  if (!iconName_.isEmpty() && iconAtEnd_) {
    // Mirrored: the label from the side padding, the icon at the far end.
    const int iconX = std::min(width(), x + content.width()) -
                      (kind_ == ButtonKind::text ? kTextPadding : kIconSidePadding) - kIconSize;
    paintIcon(painter, iconX, colours.content);
    x += kind_ == ButtonKind::text ? kTextPadding : kPadding;
    painter.setPen(colours.content);
    painter.setFont(font());
    // Ends kIconGap before the icon; when squeezed the width stops at 0 instead of going negative.
    const QRect label(x, 0, std::max(0, iconX - kIconGap - x), height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
    return;
  }
  if (!iconName_.isEmpty()) {
    x += kind_ == ButtonKind::text ? kTextPadding : kIconSidePadding;
    paintIcon(painter, x, colours.content);
    x += kIconSize + kIconGap;
  } else {
    x += kind_ == ButtonKind::text ? kTextPadding : kPadding;
  }
  painter.setPen(colours.content);
  painter.setFont(font());
  // Reaches the right edge, through the end padding, so a label at its natural size is not elided.
  // A contained button without an icon and with a text of 100 is 148 wide: the label gets 124 and
  // the text may take 120.
  const QRect label(x, 0, width() - x, height());
  painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, label.width() - 4));
}

void KitButton::paintWrappedLabel(QPainter& painter, const QColor& colour) const {
  if (!iconName_.isEmpty()) paintIcon(painter, kind_ == ButtonKind::text ? kTextPadding : kIconSidePadding, colour);
  painter.setPen(colour);
  painter.setFont(font());
  const int start = labelStart();
  // The same width as in wrappedLabelHeight, so the text needs the height that was measured for
  // it.
  painter.drawText(QRect(start, 0, width() - start - sidePadding(), height()), kWrapFlags, text());
}

}  // namespace tovrin::app
