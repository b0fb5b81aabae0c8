/*
 * Takes routes off from the top down; removeWidget does not delete a page, so each is also handed
 * to deleteLater.
 */
#include "shell/navigator_routes.h"

#include <QStackedWidget>

namespace tovrin::app {

void popToFirstRoute(QWidget* navigator) {
  auto* routes = qobject_cast<QStackedWidget*>(navigator);
  if (routes == nullptr || routes->count() == 0) return;
  while (routes->count() > 1) {
    QWidget* top = routes->widget(routes->count() - 1);
    routes->removeWidget(top);
    top->deleteLater();
  }
  routes->setCurrentIndex(0);
}

}  // namespace tovrin::app
