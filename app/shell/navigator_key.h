// The handle of the root navigator: the root view hands it its navigator when it builds it;
// the menu handler and the notifications reach the current navigator (and through it the
// screen on top) by it. Empty until the root view has set it, and again once that navigator
// is destroyed.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tovrin::app {

class NavigatorKey {
 public:
  NavigatorKey() = default;
  NavigatorKey(const NavigatorKey&) = delete;
  NavigatorKey& operator=(const NavigatorKey&) = delete;

  // The navigator set last, or null when none was set or it is gone. Not owned.
  QWidget* currentNavigator() const { return navigator_.data(); }
  // Makes `navigator` (not owned; null clears) the current navigator.
  void setNavigator(QWidget* navigator) { navigator_ = navigator; }

 private:
  QPointer<QWidget> navigator_;
};

// The process's root navigator key (the menu handler's `navigatorKey`). UI thread only.
NavigatorKey& rootNavigatorKey();

}  // namespace tovrin::app
