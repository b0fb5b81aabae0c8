/*
 * Paints a key's text centred in a small rounded box, with the box sized from the text. The font
 * set in the constructor serves both sizeHint and paintEvent, so measured and drawn text match.
 */
#include "packages/ui_kit/key_hint.h"

#include <QPainter>

#include "theme/theme.h"
#include "theme/type_scale.h"

namespace tovrin::app {

namespace {

constexpr int kPixelSize = 11;
constexpr int kPaddingX = 6;
constexpr int kPaddingY = 2;
constexpr qreal kRadius = 4;

QFont keyFont() {
  QFont font = textFont(TextStyle::labelSmall);
  // Size, weight and spacing replace those of the text style; the rest of its font stays.
  font.setPixelSize(kPixelSize);
  font.setWeight(QFont::DemiBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  return font;
}

}  // namespace

KeyHint::KeyHint(const QString& key, QWidget* parent) : QWidget(parent), key_(key) {
  setFont(keyFont());
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void KeyHint::setKey(const QString& key) {
  key_ = key;
  // The width depends on the text, so the layout must ask for the size again.
  updateGeometry();
  update();
}

QSize KeyHint::sizeHint() const {
  const QFontMetrics metrics(font());
  // The last 2 leaves a pixel for the border on each side: a text 20 wide gives 20 + 12 + 2 = 34.
  return {textAdvance(font(), key_) + 2 * kPaddingX + 2, metrics.height() + 2 * kPaddingY + 2};
}

void KeyHint::paintEvent(QPaintEvent*) {
  const Theme& theme = Theme::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(theme.color(ColorRole::outlineVariant), 1));
  painter.setBrush(theme.color(ColorRole::surfaceContainerHighest));
  // The half pixel keeps the border of width 1 sharp and within the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
  painter.setPen(theme.color(ColorRole::onSurfaceVariant));
  painter.drawText(rect(), Qt::AlignCenter, key_);
}

}  // namespace tovrin::app
