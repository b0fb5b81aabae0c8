/*
 * Draws a compact label with a leading icon or dot, a text that is shortened when room is tight,
 * and an optional trailing text. The size hints and the painting share leadingWidth and
 * trailingWidth, so the room reserved matches what is drawn; setters that change those parts
 * therefore call updateGeometry as well as update. The checked state drives the colours and can
 * replace the leading icon.
 */
#include "packages/ui_kit/chip.h"

#include <QPainter>
#include <QPainterPath>

#include "packages/ui_kit/button_colors.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "theme/type_scale.h"

namespace tovrin::app {

namespace {

constexpr int kPadding = 12;
constexpr int kIconSize = 18;
constexpr int kGap = 8;
constexpr qreal kRadius = 8;

}  // namespace

Chip::Chip(const QString& text, QWidget* parent) : QAbstractButton(parent) {
  setText(text);
  setFont(textFont(TextStyle::labelLarge));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Makes Qt repaint when the pointer enters or leaves, which the hover layer in paintEvent
  // depends on.
  setAttribute(Qt::WA_Hover);
  // A new chip only informs until the caller makes it selectable.
  setSelectable(false);
  connect(this, &QAbstractButton::toggled, this, &QWidget::updateGeometry);  // the check takes room
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void Chip::setIconName(const QString& name) {
  iconName_ = name;
  updateGeometry();
  update();
}

void Chip::setDotColor(std::optional<QColor> colour) {
  dotColor_ = std::move(colour);
  updateGeometry();
  update();
}

void Chip::setTrailingText(const QString& text) {
  trailingText_ = text;
  updateGeometry();
  update();
}

void Chip::setSelectable(bool selectable) {
  setCheckable(selectable);
  // Mouse events then go to the widget beneath, so a plain chip on a clickable row does not block
  // the row.
  setAttribute(Qt::WA_TransparentForMouseEvents, !selectable);
  setFocusPolicy(selectable ? Qt::StrongFocus : Qt::NoFocus);
  setCursor(selectable ? Qt::PointingHandCursor : Qt::ArrowCursor);
  updateGeometry();
  update();
}

void Chip::setShowsCheck(bool shows) {
  showsCheck_ = shows;
  updateGeometry();
  update();
}

QColor Chip::containerColor() const {
  if (isChecked()) return Theme::instance().color(ColorRole::secondaryContainer);
  return Qt::transparent;
}

QColor Chip::contentColor() const {
  if (!isEnabled())
    return buttonColors(ButtonKind::text, ButtonTone::primary(), false, Theme::instance().colors()).content;
  return Theme::instance().color(isChecked() ? ColorRole::onSecondaryContainer : ColorRole::onSurfaceVariant);
}

QColor Chip::outlineColor() const {
  // The filled container already marks a checked chip; zero alpha makes paintEvent skip the line.
  if (isChecked()) return Qt::transparent;
  return Theme::instance().color(ColorRole::outlineVariant);
}

QString Chip::leadingIcon() const { return isChecked() && showsCheck_ ? QStringLiteral("check") : iconName_; }

// An icon wins over a dot, in the same order as paintEvent. An icon takes 18 + 8 = 26, a dot 8 + 8
// = 16, so a dotted chip widens by 10 when its check appears.
int Chip::leadingWidth() const {
  if (!leadingIcon().isEmpty()) return kIconSize + kGap;
  return dotColor_ ? kDotSize + kGap : 0;
}

int Chip::trailingWidth() const { return trailingText_.isEmpty() ? 0 : kGap + textAdvance(font(), trailingText_); }

QSize Chip::sizeHint() const {
  return {kPadding + leadingWidth() + textAdvance(font(), text()) + trailingWidth() + kPadding, kHeight};
}

// Leaves the label out because it can be shortened, but counts the trailing text in full because
// it is never cut.
QSize Chip::minimumSizeHint() const { return {kPadding * 2 + leadingWidth() + trailingWidth(), kHeight}; }

void Chip::paintEvent(QPaintEvent*) {
  const QColor content = contentColor();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
  painter.fillPath(path, containerColor());
  if (isCheckable()) {
    // Being pressed counts by itself, while hover counts only when the chip is enabled.
    const QColor layer = withOpacity(content, stateLayerOpacity(underMouse() && isEnabled(), isDown()));
    painter.fillPath(path, layer);
  }
  if (outlineColor().alpha() > 0) {
    painter.setPen(QPen(outlineColor(), 1));
    painter.drawPath(path);
  }
  int x = kPadding;
  if (!leadingIcon().isEmpty()) {
    painter.drawPixmap(x, (height() - kIconSize) / 2,
                       iconPixmap(leadingIcon(), kIconSize, content, devicePixelRatioF()));
  } else if (dotColor_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(*dotColor_);
    painter.drawEllipse(QRectF(x, (height() - kDotSize) / 2.0, kDotSize, kDotSize));
  }
  x += leadingWidth();
  painter.setPen(content);
  // The label gets what the fixed parts leave: in a chip 120 wide with an icon and a trailing
  // width of 30, x is 38 and the label has 120 - 38 - 12 - 30 = 40.
  const QRect label(x, 0, width() - x - kPadding - trailingWidth(), height());
  painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
  if (!trailingText_.isEmpty()) {
    // QRect::right() is the last column inside the rectangle, hence the + 1. The trailing width
    // includes the gap, which right alignment leaves on the label's side.
    painter.drawText(QRect(label.right() + 1, 0, trailingWidth(), height()), Qt::AlignRight | Qt::AlignVCenter,
                     trailingText_);
  }
}

}  // namespace tovrin::app
