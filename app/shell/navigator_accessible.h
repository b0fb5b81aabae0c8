// What assistive tools see of the navigator (navigator.h): the entries of its stack that are
// shown, the current page and the dialogs, sheets and tips standing over it, as its children
// in stacking order. A stacked widget's own interface shows its current page alone and never
// the overlays, which are children of the navigator but not pages of the stack.
//
// UI thread only.
#pragma once

namespace tovrin::app {

// Installs, once, the factory that gives every navigator its interface.
void installNavigatorAccessibility();

}  // namespace tovrin::app
