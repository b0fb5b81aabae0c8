// What assistive tools see of a segmented control (segmented_control.h): a group of radio
// buttons, one per painted segment, named by its label, checked while chosen, with the
// identifier the control gives it; pressing one chooses it.
//
// UI thread only.
#pragma once

namespace tovrin::app {

// Installs, once, the factory that gives every segmented control its interface.
void installSegmentedControlAccessibility();

}  // namespace tovrin::app
