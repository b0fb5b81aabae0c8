/*
 * Lays out the savings figures as one card whose arrangement depends on its width and whose lower
 * part folds open. The constructor builds the whole tree once, with the breakdown closed, and
 * applyWidth then sets the narrow arrangement. Afterwards resizeEvent leads to applyWidth, and a
 * click on the chevron to setExpanded, which turns the chevron, opens or closes the rows and emits
 * expandedChanged. Neither path rebuilds the chips.
 */
#include "screens/scan_summary/savings_card.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFrame>
#include <QPainter>

#include "packages/ui_kit/animated_value.h"
#include "packages/ui_kit/card.h"
#include "packages/ui_kit/chip.h"
#include "packages/ui_kit/click_tooltip.h"
#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/size_transition.h"
#include "packages/ui_kit/wrap_layout.h"
#include "screens/scan_summary/savings_category_style.h"
#include "screens/scan_summary/savings_donut.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/elided_text.h"

namespace tovrin::app {
namespace {

constexpr int kPadding = 16;
constexpr int kToggleSide = 28;
constexpr int kTurnMs = 200;

// The breakdown's expand button: a chevron that turns half a turn while the breakdown opens.
class TurningChevron final : public QAbstractButton {
 public:
  explicit TurningChevron(const QString& tooltip)
      : turn_(new AnimatedValue(0.0, kTurnMs, QEasingCurve::InOutCubic, this)) {
    setObjectName(QStringLiteral("summary.breakdownToggle"));
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setFixedSize(kToggleSide, kToggleSide);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent reads the angle from turn_, so each animation step has to ask for a repaint;
    // without it the chevron would not follow the animation.
    connect(turn_, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
  }

  void pointOpen(bool open) { turn_->animateTo(open ? 0.5 : 0.0); }
  AnimatedValue& turn() const { return *turn_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the origin to the centre first makes the icon rotate about its own middle. A value of
    // 0.5 becomes 180 degrees, so the arrow points up.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(turn_->value().toDouble() * 360.0);
    const int icon = 20;
    const QColor colour = Theme::instance().color(ColorRole::onPrimaryContainer);
    painter.drawPixmap(QPointF(-icon / 2.0, -icon / 2.0),
                       iconPixmap(u"expand_more", icon, colour, devicePixelRatioF()));
  }

 private:
  AnimatedValue* turn_;
};

QWidget* header(const AppLocalizations& texts) {
  auto* holder = new QWidget;
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  auto* title = new ElidedText(catalogueText(texts.scanSummaryScreenPotentialSavings()), TextStyle::titleMedium,
                               ColorRole::onPrimaryContainer);
  title->setObjectName(QStringLiteral("summary.savingsTitle"));
  row->addWidget(title, 1);
  const QString note = catalogueText(texts.scanSummaryScreenCalculatedNote()) + u'\n' +
                       catalogueText(texts.scanSummaryScreenSpaceFreedNote());
  auto* info = new IconButton(QStringLiteral("info_outline"), note);
  info->setObjectName(QStringLiteral("summary.savingsInfo"));
  info->setSizes(28, 20);
  info->setColor(Theme::instance().color(ColorRole::onPrimaryContainer));
  ClickTooltip::attach(info, note);
  row->addWidget(info);
  return holder;
}

// The chip's share is measured against the savings total, while the donut's arc for the same
// category is measured against the scanned bytes, so the two proportions differ.
Chip* categoryChip(const AppLocalizations& texts, const SavingsCategory& category, qint64 savingsTotal) {
  auto* chip = new Chip(savingsLabel(texts, category.kind));
  chip->setTrailingText(chipShareText(category.bytes, savingsTotal));
  chip->setObjectName(QStringLiteral("summary.categoryChip"));
  chip->setDotColor(savingsColor(category.kind, Theme::instance().colors()));
  return chip;
}

}  // namespace

SavingsCard::SavingsCard(const SummaryFigures& figures, QWidget* breakdown, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("summary.savingsCard"));
  const auto texts = currentLocalizations().catalogue();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new Card(ColorRole::primaryContainer);
  card->setRadius(16);
  outer->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  column->setSpacing(0);
  column->addWidget(header(*texts));
  column->addSpacing(16);

  figureRow_ = new QBoxLayout(QBoxLayout::TopToBottom);
  donut_ = new SavingsDonut;
  donut_->setFigures(figures);
  figureRow_->addWidget(donut_);
  chipHolder_ = new QWidget;
  chipWrap_ = new WrapLayout(chipHolder_, 8, 8);
  const qint64 total = figures.savingsTotal();
  for (const SavingsCategory& category : figures.categories()) {
    // A category without savings gets no chip, just as it gets no arc. If none saves anything, the
    // wrap holds the toggle alone.
    if (category.bytes <= 0) continue;
    chips_.append(categoryChip(*texts, category, total));
    chipWrap_->addWidget(chips_.back());
  }
  auto* toggle = new TurningChevron(catalogueText(texts->scanSummaryScreenBreakdownTitle()));
  connect(toggle, &QAbstractButton::clicked, this, [this] { setExpanded(!expanded_); });
  toggle_ = toggle;
  chipWrap_->addWidget(toggle_);
  figureRow_->addWidget(chipHolder_, 1);
  column->addLayout(figureRow_);

  auto* rows = new QWidget;
  auto* rowsLayout = new QVBoxLayout(rows);
  rowsLayout->setContentsMargins(0, 12, 0, 0);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  divider->setObjectName(QStringLiteral("summary.breakdownDivider"));
  rowsLayout->addWidget(divider);
  rowsLayout->addWidget(breakdown);
  breakdown_ = new SizeTransition(rows);
  breakdown_->setObjectName(QStringLiteral("summary.breakdown"));
  breakdown_->setOpen(false);
  column->addWidget(breakdown_);
  // Has to come after both widgets are in figureRow_, because QBoxLayout can align only widgets it
  // already holds. The 0 gets past applyWidth's early return, which would otherwise take the
  // narrow arrangement as applied, since wide_ starts out false.
  applyWidth(0);
}

// The cast holds because the constructor alone sets toggle_, and sets it to a TurningChevron.
AnimatedValue& SavingsCard::chevronTurn() const { return static_cast<TurningChevron*>(toggle_)->turn(); }

// An unchanged value returns early, so a listener that calls back with the same value does not
// start a loop. expanded_ is set before the signal goes out, so isExpanded already gives the new
// state to listeners.
void SavingsCard::setExpanded(bool expanded) {
  if (expanded == expanded_) return;
  expanded_ = expanded;
  static_cast<TurningChevron*>(toggle_)->pointOpen(expanded);
  breakdown_->setOpen(expanded);
  emit expandedChanged(expanded);
}

void SavingsCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyWidth(width());
}

void SavingsCard::applyWidth(int width) {
  const bool wide = width >= kWideWidth;
  // The arrangement changes when the width crosses 420, not on every resize: going from 500 to 430
  // leaves it alone, and going from 430 to 419 switches to narrow.
  if (wide == wide_ && width != 0) return;
  wide_ = wide;
  donut_->setSide(wide ? kWideDonut : kNarrowDonut);
  figureRow_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  figureRow_->setSpacing(wide ? 24 : 16);
  figureRow_->setAlignment(donut_, wide ? Qt::AlignTop : Qt::AlignHCenter);
  // The empty alignment lets the chip holder fill its cell, so below the donut the chips have the
  // full row to wrap and be centred in.
  figureRow_->setAlignment(chipHolder_, wide ? Qt::Alignment(Qt::AlignVCenter) : Qt::Alignment());
  chipWrap_->setCentred(!wide);
}

}  // namespace tovrin::app
