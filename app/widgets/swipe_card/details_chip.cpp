/*
 * Paints a dark pill with an info icon, an optional label and a key hint, and acts as one button.
 * Everything is measured from the Metrics of the current size, which setLarge switches. sizeHint
 * adds up the same widths, in the same order, that paintEvent steps through from left to right, so
 * the two must change together or the key hint no longer fits the pill.
 */
#include "widgets/swipe_card/details_chip.h"

#include <QPainter>

#include "theme/app_fonts.h"
#include "theme/icon_font.h"
#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/swipe_card/keycap.h"
#include "widgets/swipe_card/pill.h"

namespace tovrin::app {

namespace {

constexpr int kMargin = 8;
const QString kKey = QStringLiteral("I");

}  // namespace

// The measures of the two sizes.
struct DetailsChip::Metrics {
  int height;
  int paddingX;
  int iconSize;
  int labelGap;
  int fontPixels;
  int keyGap;
};

DetailsChip::DetailsChip(std::optional<QString> label, QWidget* parent)
    : QAbstractButton(parent), label_(std::move(label)) {
  setObjectName(QStringLiteral("swipe.photoDetails"));
  setCursor(Qt::PointingHandCursor);
  // Neither a click nor Tab takes the keyboard focus from the widget that has it.
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Called once here because `changed` only reports later changes of language.
  retranslate();
  connect(&currentLocalizations(), &CurrentLocalizations::changed, this, &DetailsChip::retranslate);
}

DetailsChip::Metrics DetailsChip::metrics() const {
  // The values follow the field order of Metrics; the large set reads height 40, padding 14, icon
  // 20, label gap 7, font 15, key gap 8.
  return large_ ? Metrics{40, 14, 20, 7, 15, 8} : Metrics{28, 10, 16, 5, 12, 6};
}

void DetailsChip::setLarge(bool large) {
  if (large == large_) return;
  large_ = large;
  // The size hint depends on the size chosen, so the layout has to ask for it again; update()
  // alone would repaint in the old geometry.
  updateGeometry();
  update();
}

void DetailsChip::retranslate() {
  const QString tooltip = catalogueText(currentLocalizations().catalogue()->commonPhotoDetails());
  setToolTip(tooltip);
  setAccessibleName(tooltip);
}

QSize DetailsChip::sizeHint() const {
  const Metrics m = metrics();
  int width = m.paddingX + m.iconSize;
  // Without a label its gap goes too. A small chip is then 10 + 16 + 6 + the key's width + 10,
  // plus 16 of margin, and 28 + 16 = 44 high.
  if (label_) width += m.labelGap + textAdvance(appFont(m.fontPixels, QFont::Bold), *label_);
  width += m.keyGap + Keycap::boxSize(kKey).width() + m.paddingX;
  return {width + 2 * kMargin, m.height + 2 * kMargin};
}

void DetailsChip::paintEvent(QPaintEvent*) {
  const Metrics m = metrics();
  QPainter painter(this);
  // The widget's rectangle includes the margin, so the pill is drawn inside it while clicks in the
  // margin still count.
  const QRectF pill = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
  paintPill(painter, pill, kDarkPillFill, QPen(QColor(255, 255, 255, 90), 1));
  qreal x = pill.left() + m.paddingX;
  const qreal middle = pill.center().y();
  painter.drawPixmap(QPointF(x, middle - m.iconSize / 2.0),
                     iconPixmap(u"info_outline", m.iconSize, Qt::white, devicePixelRatioF()));
  x += m.iconSize;
  if (label_) {
    x += m.labelGap;
    const QFont font = appFont(m.fontPixels, QFont::Bold);
    const int width = textAdvance(font, *label_);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x, pill.top(), width, pill.height()), Qt::AlignLeft | Qt::AlignVCenter, *label_);
    x += width;
  }
  x += m.keyGap;
  const QSize key = Keycap::boxSize(kKey);
  // The key is painted straight into the chip, with no child widget that would need a place of its
  // own.
  Keycap::paint(painter, QPointF(x, middle - key.height() / 2.0), kKey);
}

}  // namespace tovrin::app
