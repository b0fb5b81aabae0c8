/*
 * Draws one line of text, cut to the current width at each paint, so no shortened copy has to be
 * kept up to date. text_ holds the whole string, from which the tooltip, the accessible name and
 * the size hint are made.
 */
#include "widgets/elided_text.h"

#include <QPainter>

#include "theme/theme.h"

namespace tovrin::app {

ElidedText::ElidedText(const QString& text, TextStyle style, ColorRole role, QWidget* parent)
    : QWidget(parent), text_(text), role_(role) {
  setFont(textFont(style));
  setToolTip(text);
  setAccessibleName(text);  // the whole text, also when it is cut short on screen
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The colour is looked up while painting, so a repaint is enough; qOverload<>() picks the
  // update() without arguments.
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ElidedText::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  setToolTip(text);
  setAccessibleName(text);
  // The width hint follows the text, so the layout has to ask again.
  updateGeometry();
  update();
}

QString ElidedText::shownText() const { return fontMetrics().elidedText(text_, Qt::ElideRight, width()); }

QSize ElidedText::sizeHint() const { return {fontMetrics().horizontalAdvance(text_), fontMetrics().height()}; }

// About four characters wide, so a layout may squeeze a long text.
QSize ElidedText::minimumSizeHint() const { return {fontMetrics().averageCharWidth() * 4, fontMetrics().height()}; }

void ElidedText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Theme::instance().color(role_));
  painter.drawText(rect(), alignment_, shownText());
}

void ElidedText::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

}  // namespace tovrin::app
