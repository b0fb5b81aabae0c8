// What a service may ask of the main window's navigation without knowing its widgets: whether
// the window's navigator is up, and going back to its first screen. The shell's root navigator
// key (shell/navigator_key.h) installs itself here when it is first used; until then there is
// no navigator and going back does nothing. UI thread only.
#pragma once

namespace tovrin::app {

class RootNavigation {
 public:
  virtual ~RootNavigation() = default;

  // Whether the main window's navigator exists.
  virtual bool hasNavigator() const = 0;
  // Closes every screen above the navigator's first one; nothing without a navigator.
  virtual void showFirstScreen() = 0;
};

// The installed navigation, or a stand-in with no navigator. Never null.
RootNavigation& rootNavigation();

// Makes `navigation` (not owned; it outlives every call, null uninstalls) the one
// rootNavigation() answers.
void installRootNavigation(RootNavigation* navigation);

}  // namespace tovrin::app
