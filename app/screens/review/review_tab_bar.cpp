/*
 * Draws the review's tabs with an indicator that can slide, and keeps moves made by code apart
 * from QTabBar's own change signal. setTabs() fills the bar, rebuilding it only when the kinds of
 * tab change; showTab() then moves at once and slideTo() with an animation, both announcing the
 * result through currentTabShown. Painting works out the indicator from the current index and the
 * slide's value together, so a slide towards a tab that is no longer current has no effect.
 */
#include "screens/review/review_tab_bar.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "packages/ui_kit/animated_value.h"
#include "packages/ui_kit/motion_curves.h"
#include "screens/review/review_tab_bar_accessible.h"
#include "theme/accent_text_colors.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

ReviewTabBar::ReviewTabBar(QWidget* parent)
    : QTabBar(parent), slide_(new AnimatedValue(0.0, kSlideMs, easeCurve(), this)) {
  setObjectName(QStringLiteral("review.tabBar"));
  installReviewTabBarAccessibility();
  // The bar is always as wide as its whole labels; its strip scrolls it.
  setUsesScrollButtons(false);
  setExpanding(false);
  setElideMode(Qt::ElideNone);
  setDrawBase(false);
  setDocumentMode(true);
  setFont(textFont(TextStyle::titleSmall));
  setAttribute(Qt::WA_Hover);
  setMouseTracking(true);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
  connect(slide_, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void ReviewTabBar::showTab(int index) {
  // The blocker silences every signal of the bar, so its scope must end before currentTabShown is
  // emitted. QTabBar ignores an index out of range, hence the second check of currentIndex().
  if (index == currentIndex()) return;
  {
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
  }
  if (currentIndex() == index) emit currentTabShown(index);
}

void ReviewTabBar::slideTo(int index) {
  // Read before the index changes: halfway through a slide from 0 to 2 this is 1.0, but once tab 3
  // is current that slide no longer counts and the position would already be 3, leaving nothing to
  // animate.
  const qreal from = indicatorPosition();
  {
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
  }
  if (currentIndex() != index || index < 0) return;
  slide_->jumpTo(from);
  slide_->animateTo(qreal(index));
  update();
  emit currentTabShown(index);
}

qreal ReviewTabBar::indicatorPosition() const {
  // A slide counts only while it heads for the current tab; a move by other means ends it.
  const bool sliding = slide_->isRunning() && slide_->target().toDouble() == currentIndex();
  return sliding ? slide_->value().toDouble() : currentIndex();
}

void ReviewTabBar::setTabs(const std::vector<ReviewTab>& tabs) {
  // Removing and adding tabs moves the current index, which would otherwise be signalled as a
  // change of tab.
  const QSignalBlocker quiet(this);
  std::vector<ReviewTabKind> kinds;
  kinds.reserve(tabs.size());
  for (const ReviewTab& tab : tabs) kinds.push_back(tab.kind);
  // With the same kinds only the labels are refreshed, so a new count disturbs neither the current
  // tab nor a running slide.
  if (kinds != kinds_) {
    while (count() > 0) removeTab(count() - 1);
    for (const ReviewTab& tab : tabs) {
      const int index = addTab(QString());
      setTabData(index, reviewTabObjectName(tab.kind));
    }
    kinds_ = std::move(kinds);
  }
  const auto texts = currentLocalizations().catalogue();
  for (const ReviewTab& tab : tabs) {
    const QString label = reviewTabLabel(*texts, tab.kind, tab.labelCount);
    if (tabText(tab.tabIndex) != label) setTabText(tab.tabIndex, label);
    setAccessibleTabName(tab.tabIndex, label);
  }
}

namespace {

constexpr int kLabelPadding = 16;
constexpr int kIndicatorHeight = 3;

// The label's exact advance rounded up: a tab given its hint always has room for the whole
// label, which an advance rounded to the nearest pixel may miss by a fraction.
int labelWidth(const QFont& font, const QString& text) {
  return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

}  // namespace

QSize ReviewTabBar::tabSizeHint(int index) const {
  // An advance of 97.2 is rounded up to 98, and padding on both sides makes the tab 130 wide.
  return {labelWidth(font(), tabText(index)) + 2 * kLabelPadding, kTabHeight};
}

// Ignoring the event passes it on to the parent and keeps QTabBar from switching tabs on a wheel
// turn.
void ReviewTabBar::wheelEvent(QWheelEvent* event) { event->ignore(); }

void ReviewTabBar::paintEvent(QPaintEvent*) {
  const Theme& theme = Theme::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRect(0, height() - 1, width(), 1), theme.color(ColorRole::outlineVariant));
  const int hovered = underMouse() ? tabAt(mapFromGlobal(QCursor::pos())) : -1;
  for (int i = 0; i < count(); ++i) {
    const QRect tab = tabRect(i);
    if (!tab.intersects(rect())) continue;
    const bool current = i == currentIndex();
    if (!current && i == hovered) {
      QColor hover = theme.color(ColorRole::onSurface);
      hover.setAlphaF(0.08);
      painter.fillRect(tab, hover);
    }
    painter.setPen(textColor(current ? ColorRole::primary : ColorRole::onSurfaceVariant, theme.colors()));
    painter.drawText(tab, Qt::AlignCenter, tabText(i));
  }
  paintIndicator(painter);
}

QRectF ReviewTabBar::indicatorRect(int index) const {
  const QRect tab = tabRect(index);
  const int labelWidth = fontMetrics().horizontalAdvance(tabText(index));
  // QRect::bottom() is the last row inside the tab, hence the + 1: a tab of rows 0 to 47 gets its
  // indicator at 45, covering rows 45 to 47.
  return {tab.center().x() - labelWidth / 2.0, qreal(tab.bottom() + 1 - kIndicatorHeight), qreal(labelWidth),
          qreal(kIndicatorHeight)};
}

void ReviewTabBar::paintIndicator(QPainter& painter) const {
  const qreal position = indicatorPosition();
  if (position < 0 || count() == 0) return;
  // Between two tabs while it slides: each edge moves from the one tab's to the other's.
  const int from = std::clamp(int(std::floor(position)), 0, count() - 1);
  const int to = std::clamp(int(std::ceil(position)), 0, count() - 1);
  // At position 1.25 the edges stand a quarter of the way from tab 1 to tab 2. At a whole position
  // both tabs are the same and t is 0.
  const qreal t = position - std::floor(position);
  const QRectF a = indicatorRect(from);
  const QRectF b = indicatorRect(to);
  const QRectF indicator(QPointF(a.left() + (b.left() - a.left()) * t, a.top()),
                         QPointF(a.right() + (b.right() - a.right()) * t, a.bottom()));
  if (!indicator.intersects(rect())) return;
  QPainterPath path;
  // The shape reaches one indicator height below the clip, which cuts off its lower corners, so
  // only the top ones look round.
  path.addRoundedRect(indicator.adjusted(0, 0, 0, kIndicatorHeight), kIndicatorHeight, kIndicatorHeight);
  painter.save();
  painter.setClipRect(indicator);
  painter.fillPath(path, Theme::instance().color(ColorRole::primary));
  painter.restore();
}

int ReviewTabBar::indexOfName(const QString& name) const {
  for (int i = 0; i < count(); ++i) {
    if (tabData(i).toString() == name) return i;
  }
  return -1;
}

}  // namespace tovrin::app
