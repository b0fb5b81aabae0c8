// What assistive tools see of the review's tab bar (review_tab_bar.h): a page tab list whose
// children are its tabs, each with its identifier ("review.tab.exact", utils/
// accessible_identifier.h), its label with the count as name, selected while current, and
// a press action that makes it current; then the bar's scroll buttons.
//
// UI thread only.
#pragma once

namespace tovrin::app {

// Installs, once, the factory that gives every review tab bar its interface.
void installReviewTabBarAccessibility();

}  // namespace tovrin::app
