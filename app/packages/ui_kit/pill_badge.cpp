/*
 * Paints a short text centred on a translucent pill whose size follows from the text. Measuring
 * and painting share the widget's font, set in the constructor, so the text fits the size that
 * sizeHint() gives.
 */
#include "packages/ui_kit/pill_badge.h"

#include <QPainter>

#include "theme/type_scale.h"

namespace tovrin::app {

namespace {

constexpr int kPixelSize = 12;
constexpr int kPaddingX = 10;
constexpr int kPaddingY = 5;

QFont badgeFont() {
  QFont font = textFont(TextStyle::labelMedium);
  font.setPixelSize(kPixelSize);
  font.setWeight(QFont::DemiBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  return font;
}

}  // namespace

PillBadge::PillBadge(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  setFont(badgeFont());
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PillBadge::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  // updateGeometry() tells a surrounding layout about the new hint; adjustSize() resizes a badge
  // that stands in no layout.
  updateGeometry();
  adjustSize();
  update();
}

QSize PillBadge::sizeHint() const {
  const QFontMetrics metrics(font());
  // A text 40 wide in a font 15 high gives 60 by 25.
  return {textAdvance(font(), text_) + 2 * kPaddingX, metrics.height() + 2 * kPaddingY};
}

void PillBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 140));
  const qreal radius = height() / 2.0;
  painter.drawRoundedRect(QRectF(rect()), radius, radius);
  painter.setPen(Qt::white);
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace tovrin::app
