#include "screens/review/review_tab_bar.h"

#include <QSignalBlocker>

#include "services/current_localizations.h"
#include "theme/type_scale.h"

namespace tovrin::app {

ReviewTabBar::ReviewTabBar(QWidget* parent) : QTabBar(parent) {
  setObjectName(QStringLiteral("review.tabBar"));
  setUsesScrollButtons(true);
  setExpanding(false);
  setElideMode(Qt::ElideNone);
  setDrawBase(false);
  setDocumentMode(true);
  setFont(textFont(TextStyle::titleSmall));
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

int ReviewTabBar::indexOfName(const QString& name) const {
  for (int i = 0; i < count(); ++i) {
    if (tabData(i).toString() == name) return i;
  }
  return -1;
}

}  // namespace tovrin::app
