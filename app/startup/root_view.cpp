#include "startup/root_view.h"

#include <QVBoxLayout>

#include "services/navigator_key.h"
#include "startup/placeholder_page.h"

namespace tovrin::app {

RootView::RootView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("rootView"));
  navigator_ = new Navigator(new PlaceholderPage(QStringLiteral("home"),
                                                 [](const AppLocalizations& texts) { return texts.scanScreenSelectLibrariesTitle(); }),
                             this);
  navigator_->setObjectName(QStringLiteral("rootNavigator"));
  navigator_->registerRoute(QStringLiteral("/settings"), [] {
    return new PlaceholderPage(QStringLiteral("settings"), [](const AppLocalizations& texts) { return texts.commonSettings(); });
  });
  navigator_->registerRoute(QStringLiteral("/about"), [] {
    return new PlaceholderPage(QStringLiteral("about"), [](const AppLocalizations& texts) { return texts.commonAbout(); });
  });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(navigator_);

  rootNavigatorKey().setNavigator(navigator_);
}

}  // namespace tovrin::app
