// The grids' per-photo fades on a clock the test steps: a card's checkbox chip fading in as
// the pointer comes over its image, and a copy row's red background fading in as the photo
// is marked for deletion; both land at once while animations are off.
#include <QVariantAnimation>
#include <functional>

#include "app/widgets/review_grid/review_grid_fixture.h"
#include "packages/ui_kit/animated_value.h"
#include "packages/ui_kit/keyed_fades.h"
#include "support/stepped_animation_driver.h"
#include "support/ui_harness.h"

namespace tovrin::testing {
namespace {

using app::PhotoCardPart;
using app::ReviewTabKind;

class ReviewGridMotionTest : public ReviewGridTest {
 public:
  // For the cases' steps.
  using ReviewGridTest::centreOf;
  using ReviewGridTest::click;
  using ReviewGridTest::hover;
  using ReviewGridTest::openReview;
  using ReviewGridTest::show;

 protected:
  // Holds the clock still: each animation moves only as the test sets its time.
  SteppedAnimationDriver time_;
};

// A fade of photo 11 in a grouped tab: the tab and its group, what starts the fade, and the
// fades it runs in.
struct FadeCase {
  const char* name;
  ReviewTabKind tab;
  bridge::GroupDto group;
  std::function<void(ReviewGridMotionTest&)> trigger;
  std::function<app::KeyedFades&(app::GroupedGridView&)> fades;
  int durationMs;
};

const FadeCase kFadeCases[] = {
    {"checkbox chip on hover", ReviewTabKind::similar, similarGroup(1, {photo(11), photo(12)}),
     [](ReviewGridMotionTest& test) { test.hover(test.centreOf(11, PhotoCardPart::open)); },
     [](app::GroupedGridView& view) -> app::KeyedFades& { return view.checkboxFades(); },
     app::ReviewGridView::kCheckboxFadeMs},
    {"copy row marked delete", ReviewTabKind::exactDuplicates, exactGroup(1, {photo(11), photo(12)}),
     [](ReviewGridMotionTest& test) { test.click(11, PhotoCardPart::delete_); },
     [](app::GroupedGridView& view) -> app::KeyedFades& { return view.rowTints(); },
     app::GroupedGridView::kRowTintFadeMs},
};

// Opens the case's tab, painted once before the change.
app::GroupedGridView& openCase(ReviewGridMotionTest& test, const FadeCase& c) {
  bridge::ScanSummaryDto summary;
  summary.groups = {c.group};
  test.openReview(summary);
  auto* view = test.show<app::GroupedGridView>(c.tab);
  view->viewport()->repaint();
  return *view;
}

TEST_F(ReviewGridMotionTest, FadesRunFromStartThroughTheMiddleToTheEnd) {
  AnimationsOn animations;
  for (const FadeCase& c : kFadeCases) {
    SCOPED_TRACE(c.name);
    app::GroupedGridView& view = openCase(*this, c);
    app::KeyedFades& fades = c.fades(view);
    EXPECT_EQ(fades.fadeOf(11), nullptr);
    c.trigger(*this);
    view.viewport()->repaint();
    app::AnimatedValue* fade = fades.fadeOf(11);
    ASSERT_NE(fade, nullptr);
    ASSERT_EQ(fade->animation()->duration(), c.durationMs);
    EXPECT_DOUBLE_EQ(fade->value().toDouble(), 0.0);
    fade->animation()->setCurrentTime(c.durationMs / 2);
    EXPECT_NEAR(fade->value().toDouble(), 0.5, 1e-9);
    fade->animation()->setCurrentTime(c.durationMs);
    EXPECT_EQ(fades.fadeOf(11), nullptr) << "at rest it holds no clock";
    EXPECT_EQ(fades.level(11, true), 1.0);
    EXPECT_EQ(fades.fadeOf(12), nullptr) << "the other photo does not fade";
    view_.reset();
  }
}

TEST_F(ReviewGridMotionTest, ReducedMotionShowsTheEndAtOnce) {
  for (const FadeCase& c : kFadeCases) {
    SCOPED_TRACE(c.name);
    app::GroupedGridView& view = openCase(*this, c);
    c.trigger(*this);
    view.viewport()->repaint();
    app::KeyedFades& fades = c.fades(view);
    EXPECT_EQ(fades.fadeOf(11), nullptr);
    EXPECT_EQ(fades.level(11, true), 1.0);
    view_.reset();
  }
}

}  // namespace
}  // namespace tovrin::testing
