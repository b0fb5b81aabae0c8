/*
 * Gives a combo box its own look and size. The size hints add padding and the arrow's room to the
 * texts measured in the constructor's font, and paintEvent divides the width by the same
 * constants. Colours are read from the theme at each paint, so a theme change needs no more than a
 * repaint.
 */
#include "packages/ui_kit/drop_down.h"

#include <QPainter>

#include "theme/icon_font.h"
#include "theme/theme.h"
#include "theme/type_scale.h"

namespace tovrin::app {

namespace {

constexpr int kDropDownPadding = 12;
constexpr int kArrowSize = 24;
constexpr qreal kDropDownRadius = 4;

}  // namespace

DropDown::DropDown(QWidget* parent) : QComboBox(parent) {
  setFont(textFont(TextStyle::bodyLarge));
  setCursor(Qt::PointingHandCursor);
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QSize DropDown::sizeHint() const {
  int widest = 0;
  for (int index = 0; index < count(); ++index) widest = std::max(widest, textAdvance(font(), itemText(index)));
  // For a widest text of 100 this gives 12 + 100 + 12 + 24 + 6 = 154. paintEvent then puts the
  // arrow at 124 and has exactly 100 left for the text, so changing one sum means changing the
  // other.
  return {kDropDownPadding + widest + kDropDownPadding + kArrowSize + kDropDownPadding / 2, kHeight};
}

// Leaves out the item texts, so a layout may squeeze the field below its widest item.
QSize DropDown::minimumSizeHint() const { return {kDropDownPadding * 2 + kArrowSize, kHeight}; }

void DropDown::paintEvent(QPaintEvent*) {
  const Theme& theme = Theme::instance();
  const QColor content =
      isEnabled() ? theme.color(ColorRole::onSurface) : withOpacity(theme.color(ColorRole::onSurface), 0.38);
  const QColor outline = hasFocus() ? theme.color(ColorRole::primary) : theme.color(ColorRole::outline);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(isEnabled() ? outline : withOpacity(outline, 0.38), hasFocus() ? 2 : 1));
  painter.setBrush(Qt::NoBrush);
  // Inset by 1 because the stroke is centred on the path: the focused pen of 2 would otherwise be
  // cut at the edge.
  painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kDropDownRadius, kDropDownRadius);
  const int arrowX = width() - kDropDownPadding / 2 - kArrowSize;
  painter.setPen(content);
  painter.drawText(QRect(kDropDownPadding, 0, arrowX - kDropDownPadding * 2, height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(currentText(), Qt::ElideRight, arrowX - kDropDownPadding * 2));
  painter.drawPixmap(
      arrowX, (height() - kArrowSize) / 2,
      iconPixmap(u"arrow_drop_down", kArrowSize, theme.color(ColorRole::onSurfaceVariant), devicePixelRatioF()));
}

}  // namespace tovrin::app
