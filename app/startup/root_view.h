// The root view: everything the user sees once start-up has completed. It holds the
// application's navigator (the process's root navigator, services/navigator_key.h) whose
// first page is the home screen, with the named routes "/settings" and "/about". Until the
// screens exist, each shows a placeholder page (placeholder_page.h).
//
// UI thread only.
#pragma once

#include <QWidget>

#include "shell/navigator.h"

namespace tovrin::app {

class RootView final : public QWidget {
  Q_OBJECT

 public:
  // Makes the navigator with its home page and routes and hands it to rootNavigatorKey().
  explicit RootView(QWidget* parent = nullptr);

  Navigator* navigator() const { return navigator_; }

 private:
  Navigator* navigator_ = nullptr;
};

}  // namespace tovrin::app
