// The root view: everything the user sees once start-up has completed. It holds the
// application's navigator (the process's root navigator, services/navigator_key.h) whose
// first page is the home screen, and names the window "Tovrin". Until the screens exist, each
// route shows a placeholder page (placeholder_page.h).
//
// UI thread only.
#pragma once

#include <QStackedWidget>
#include <QWidget>

namespace tovrin::app {

class RootView final : public QWidget {
  Q_OBJECT

 public:
  // Makes the navigator with its home page and hands it to rootNavigatorKey().
  explicit RootView(QWidget* parent = nullptr);

  QStackedWidget* navigator() const { return navigator_; }

 private:
  QStackedWidget* navigator_ = nullptr;
};

}  // namespace tovrin::app
