/*
 * The key is a function static, installed as the root navigation once, when rootNavigatorKey is
 * first called.
 */
#include "shell/navigator_key.h"

#include "shell/navigator_routes.h"

namespace tovrin::app {

void NavigatorKey::showFirstScreen() { popToFirstRoute(navigator_.data()); }

NavigatorKey& rootNavigatorKey() {
  static NavigatorKey key;
  static const bool installed = (installRootNavigation(&key), true);
  (void)installed;
  return key;
}

}  // namespace tovrin::app
