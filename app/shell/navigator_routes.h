// Route changes on a navigator: a QStackedWidget whose pages are its routes, the first route
// at index 0 and the one on top last.
#pragma once

#include <QWidget>

namespace tovrin::app {

// Removes and deletes (later, with deleteLater) every route above the first and shows the
// first. Does nothing for a null navigator, one that is no QStackedWidget, or one without
// routes. UI thread.
void popToFirstRoute(QWidget* navigator);

}  // namespace tovrin::app
