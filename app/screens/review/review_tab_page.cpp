/*
 * Builds a review tab from its kind, which decides both the grid class and the header row. The
 * header parts a kind lacks stay null, and refresh() tests for that, so one refresh serves every
 * kind. Values flow from the state into the header, and sort choices flow back to the state, which
 * the page watches through a guarded pointer.
 */
#include "screens/review/review_tab_page.h"

#include <QVBoxLayout>
#include <cmath>

#include "screens/review/flat_grid_view.h"
#include "screens/review/grouped_grid_view.h"
#include "screens/review/grouping_button.h"
#include "screens/review/list_header.h"
#include "screens/review/review_state.h"
#include "screens/review/sort_mode_header.h"
#include "services/onboarding/coach_mark_id.h"
#include "widgets/coach_mark/coach_mark_anchor.h"

namespace tovrin::app {

namespace {

ReviewGridView* makeGrid(ReviewState& state, ReviewTabKind kind) {
  if (ReviewTab::isGroupKind(kind)) return new GroupedGridView(state, kind);
  return new FlatGridView(state, kind);
}

}  // namespace

ReviewTabPage::ReviewTabPage(ReviewState& state, ReviewTabKind kind, ScrollPositions* positions, QWidget* parent)
    : QWidget(parent), state_(&state), kind_(kind), view_(makeGrid(state, kind)) {
  setObjectName(QStringLiteral("review.page.") + ReviewGridView::tabKey(kind));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(view_);
  if (positions != nullptr) view_->setScrollPositions(positions);
  if (QWidget* header = makeHeader(reviewTabHeader(kind))) view_->setHeader(header);
  // The signal's optional second value is dropped; the screen gets only the photo's id.
  connect(view_, &ReviewGridView::openPhoto, this,
          [this](const bridge::PhotoDto& photo, std::optional<std::int64_t>) { emit openRequested(photo.id); });
  refresh();
}

// Must run before the first refresh(), since it creates the sort_ and grouping_ that refresh()
// fills.
QWidget* ReviewTabPage::makeHeader(ReviewTabHeader header) {
  if (header == ReviewTabHeader::none) return nullptr;
  if (header == ReviewTabHeader::groupingAndSort) {
    grouping_ = new GroupingButton;
    CoachMarkAnchor::attach(grouping_, CoachMarkId::sensitivitySlider);
    connect(grouping_, &GroupingButton::pressed, this, &ReviewTabPage::groupingPressed);
  }
  sort_ = new SortModeHeader(header != ReviewTabHeader::sortWithoutSimilarity);
  connect(sort_, &SortModeHeader::modeChosen, this, [this](ReviewSortMode mode) {
    // state_ is a QPointer and turns null when the state is destroyed, so a late click does
    // nothing.
    if (state_) state_->changeSortMode(mode);
  });
  connect(sort_, &SortModeHeader::directionToggled, this, [this] {
    if (state_) state_->toggleSortDirection();
  });
  // grouping_ is still null here for the kinds that show the sort row alone.
  return new ListHeader(grouping_, sort_);
}

void ReviewTabPage::refresh() {
  if (!state_) return;
  const ReviewTab* shown = state_->lists().tab(kind_);
  // When the lists hold no tab of this kind, the header keeps its last values.
  if (shown == nullptr) return;
  const AppSettings& settings = state_->settings();
  if (sort_) {
    // The exact tab takes its mode from the lists, because its header offers no similarity while
    // the shared setting may name it. The direction comes from the settings on both paths.
    const ReviewSortMode mode =
        kind_ == ReviewTabKind::exactDuplicates ? state_->lists().exactSortMode() : settings.reviewSortMode;
    sort_->setValues(mode, settings.reviewSortAscending);
  }
  if (grouping_) {
    grouping_->setValues(state_->groupingLevelLabel(), static_cast<std::int64_t>(shown->groups.size()),
                         state_->regrouping());
  }
}

void ReviewTabPage::setLayoutFacts(bool nested, double bodyHeight) {
  nested_ = nested;
  bodyHeight_ = bodyHeight;
  // Rounded down so that the grid is not told of more height than there is: 612.7 becomes 612,
  // while bodyHeight() still returns 612.7.
  view_->setReviewLayout(
      {.nested = nested, .nestedHeaderExtent = 0, .bodyHeight = static_cast<int>(std::floor(bodyHeight))});
}

}  // namespace tovrin::app
