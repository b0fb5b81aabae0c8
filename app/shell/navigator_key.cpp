#include "shell/navigator_key.h"

namespace tovrin::app {

NavigatorKey& rootNavigatorKey() {
  static NavigatorKey key;
  return key;
}

}  // namespace tovrin::app
