#include "screens/review/review_tab_bar.h"

#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

#include "screens/review/review_tab_bar_accessible.h"
#include "theme/accent_text_colors.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

ReviewTabBar::ReviewTabBar(QWidget* parent) : QTabBar(parent) {
  setObjectName(QStringLiteral("review.tabBar"));
  installReviewTabBarAccessibility();
  setUsesScrollButtons(true);
  setExpanding(false);
  // In a narrow window the tabs give up width before any scrolls away: each shrinks to a
  // few letters and an ellipsis.
  setElideMode(Qt::ElideRight);
  setDrawBase(false);
  setDocumentMode(true);
  setFont(textFont(TextStyle::titleSmall));
  setAttribute(Qt::WA_Hover);
  setMouseTracking(true);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ReviewTabBar::setTabs(const std::vector<ReviewTab>& tabs) {
  const QSignalBlocker quiet(this);
  std::vector<ReviewTabKind> kinds;
  kinds.reserve(tabs.size());
  for (const ReviewTab& tab : tabs) kinds.push_back(tab.kind);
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

constexpr int kTabHeight = 48;
constexpr int kLabelPadding = 16;
constexpr int kIndicatorHeight = 3;

}  // namespace

QSize ReviewTabBar::tabSizeHint(int index) const {
  return {fontMetrics().horizontalAdvance(tabText(index)) + 2 * kLabelPadding, kTabHeight};
}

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
    const QString label =
        fontMetrics().elidedText(tabText(i), Qt::ElideRight, qMax(0, tab.width() - 2 * kLabelPadding));
    painter.drawText(tab, Qt::AlignCenter, label);
    if (current) {
      const int labelWidth = fontMetrics().horizontalAdvance(label);
      const QRectF indicator(tab.center().x() - labelWidth / 2.0, tab.bottom() + 1 - kIndicatorHeight, labelWidth,
                             kIndicatorHeight);
      QPainterPath path;
      path.addRoundedRect(indicator.adjusted(0, 0, 0, kIndicatorHeight), kIndicatorHeight, kIndicatorHeight);
      painter.save();
      painter.setClipRect(indicator);
      painter.fillPath(path, theme.color(ColorRole::primary));
      painter.restore();
    }
  }
}

int ReviewTabBar::indexOfName(const QString& name) const {
  for (int i = 0; i < count(); ++i) {
    if (tabData(i).toString() == name) return i;
  }
  return -1;
}

}  // namespace tovrin::app
