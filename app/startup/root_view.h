// The root view: everything the user sees once start-up has completed. It holds the
// application's navigator (the process's root navigator, shell/navigator_key.h) whose
// first page is the home screen, with the named routes "/settings" and "/about". The home
// screen needs the application's services; without them (tests of the start-up alone) a
// placeholder page stands in its place, as it does for the routes until their screens exist
// (placeholder_page.h).
//
// The view owns the services and destroys its pages before them. UI thread only.
#pragma once

#include <QWidget>
#include <memory>

#include "services/app_services.h"
#include "shell/navigator.h"

namespace tovrin::app {

class RootView final : public QWidget {
  Q_OBJECT

 public:
  // Makes the navigator with its home page and routes and hands it to rootNavigatorKey().
  explicit RootView(std::unique_ptr<AppServices> services = nullptr, QWidget* parent = nullptr);
  ~RootView() override;

  Navigator* navigator() const { return navigator_; }

 private:
  std::unique_ptr<AppServices> services_;
  Navigator* navigator_ = nullptr;
};

}  // namespace tovrin::app
