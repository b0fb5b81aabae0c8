// The handle of the root navigator: the root view hands it its navigator when it builds it;
// the menu handler reaches the current navigator (and through it the screen on top) by it,
// and services through services/system/root_navigation.h, where the root key installs itself. Empty until the root view
// has set it, and again once that navigator is destroyed.
#pragma once

#include <QPointer>
#include <QWidget>

#include "services/system/root_navigation.h"

namespace tovrin::app {

class NavigatorKey final : public RootNavigation {
 public:
  NavigatorKey() = default;
  NavigatorKey(const NavigatorKey&) = delete;
  NavigatorKey& operator=(const NavigatorKey&) = delete;

  // The navigator set last, or null when none was set or it is gone. Not owned.
  QWidget* currentNavigator() const { return navigator_.data(); }
  // Makes `navigator` (not owned; null clears) the current navigator.
  void setNavigator(QWidget* navigator) { navigator_ = navigator; }

  bool hasNavigator() const override { return navigator_ != nullptr; }
  void showFirstScreen() override;

 private:
  QPointer<QWidget> navigator_;
};

// The process's root navigator key (the menu handler's `navigatorKey`), installed as the
// root navigation on first use. UI thread only.
NavigatorKey& rootNavigatorKey();

}  // namespace tovrin::app
