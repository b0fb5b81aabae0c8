/*
 * Paints a white pill holding a star and a short text, both in the given colour. sizeHint and
 * paintEvent share the same paddings, gap and font, and the fixed size policy holds layouts to the
 * hint, so a measure changed in one must be changed in the other.
 */
#include "widgets/swipe_card/badge.h"

#include <QPainter>

#include "theme/app_fonts.h"
#include "theme/icon_font.h"
#include "theme/type_scale.h"
#include "widgets/swipe_card/pill.h"

namespace tovrin::app {

namespace {

constexpr int kBadgePaddingX = 10;
constexpr int kBadgePaddingY = 6;
constexpr int kIconSize = 14;
constexpr int kIconGap = 5;

QFont badgeFont() { return appFont(12, QFont::Bold); }

}  // namespace

Badge::Badge(QColor colour, QString text, QWidget* parent)
    : QWidget(parent), colour_(std::move(colour)), text_(std::move(text)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Badge::sizeHint() const {
  // The taller of star and text line sets the height: a line of 16 gives 16 + 2 x 6 = 28.
  const int content = std::max(kIconSize, QFontMetrics(badgeFont()).height());
  return {kIconSize + kIconGap + textAdvance(badgeFont(), text_) + 2 * kBadgePaddingX, content + 2 * kBadgePaddingY};
}

void Badge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintPill(painter, QRectF(rect()), Qt::white);
  const QRect content = rect().adjusted(kBadgePaddingX, kBadgePaddingY, -kBadgePaddingX, -kBadgePaddingY);
  const QPixmap star = iconPixmap(u"star", kIconSize, colour_, devicePixelRatioF());
  // QRect's centre rounds down, hence the + 1: content from row 6 to 21 has its centre at 13, so
  // the star starts at 7 and ends at 20, with one row free on either side.
  painter.drawPixmap(content.left(), content.center().y() - kIconSize / 2 + 1, star);
  painter.setFont(badgeFont());
  painter.setPen(colour_);
  painter.drawText(content.adjusted(kIconSize + kIconGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

}  // namespace tovrin::app
