// What assistive tools see of the review's grid views (ReviewGridView), which paint their
// controls instead of making a widget of each: the view's interface (a list) holds, after
// its widgets, one child per painted control in sight (cards, copy rows, exact groups'
// previews, groups' accept buttons), and a card or copy row holds its parts (the image that
// opens, the checkbox, the keep, delete and keep-only-this buttons). Each has its
// identifier (utils/accessible_identifier.h: "photoCard.keep", "review.exactRow"), role,
// name, state (selected, checked for the selection and the marks, disabled, focused) and
// actions; an action goes where a click on the control goes (ReviewGridView::pressItem).
//
// UI thread only.
#pragma once

namespace tovrin::app {

class ReviewGridView;
struct GridItem;

// Installs, once, the factory that gives every grid view its interface.
void installReviewGridAccessibility();

// Tells assistive tools that the keyboard focus of `view` moved to `item`.
void announceGridFocus(ReviewGridView& view, const GridItem& item);

}  // namespace tovrin::app
