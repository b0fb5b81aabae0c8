/*
 * The QPointer catches a deleted widget, the stack lookup one that is popped but not yet deleted.
 */
#include "shell/mounted_guard.h"

#include "shell/navigator.h"

namespace tovrin::app {

bool MountedGuard::isMounted() const {
  if (!widget_) return false;
  const Navigator* navigator = Navigator::of(widget_);
  return navigator != nullptr && navigator->isMounted(widget_);
}

}  // namespace tovrin::app
