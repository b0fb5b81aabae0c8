/*
 * Sizes and paints a short white text on a dark, fully rounded pill; the size hint and the
 * painting use the same font, so the text fits the box that the hint asks for.
 */
#include "widgets/swipe_card/progress_badge.h"

#include <QPainter>

#include "theme/app_fonts.h"
#include "theme/type_scale.h"
#include "widgets/swipe_card/pill.h"

namespace tovrin::app {

namespace {

constexpr int kProgressPaddingX = 10;
constexpr int kProgressPaddingY = 5;

QFont progressBadgeFont() { return appFont(12, QFont::DemiBold); }

}  // namespace

ProgressBadge::ProgressBadge(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The width follows the text, so a new text needs a new layout as well as a repaint; an equal text
// costs neither.
void ProgressBadge::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  updateGeometry();
  update();
}

QSize ProgressBadge::sizeHint() const {
  return {textAdvance(progressBadgeFont(), text_) + 2 * kProgressPaddingX,
          QFontMetrics(progressBadgeFont()).height() + 2 * kProgressPaddingY};
}

void ProgressBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintPill(painter, QRectF(rect()), kDarkPillFill);
  painter.setFont(progressBadgeFont());
  painter.setPen(Qt::white);
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace tovrin::app
