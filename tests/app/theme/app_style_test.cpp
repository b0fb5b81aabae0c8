// The native controls in the application's style, drawn offscreen in both themes: an
// unchecked check box stands out from the surfaces it sits on, a scroll bar has no arrow
// buttons and its handle runs the whole length.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QScrollBar>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "support/await_task.h"
#include "support/contrast_ratio.h"
#include "theme/app_theme_mode.h"
#include "theme/motion_preference.h"
#include "theme/theme.h"

namespace tovrin::app {
namespace {

using R = ColorRole;

using tovrin::testing::contrast;

// The strongest contrast any pixel of `area` in `image` has against `background`.
double strongestContrast(const QImage& image, const QRect& area, const QColor& background) {
  // 1 is the lowest ratio two colours can have, so an empty area gives 1 and fails any stricter
  // bound. The loops run to `<=` because QRect's right and bottom name the last column and row
  // inside the rectangle.
  double strongest = 1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      strongest = std::max(strongest, contrast(image.pixelColor(x, y), background));
    }
  }
  return strongest;
}

// A surface of `role` holding `control`, shown and painted.
class Surface {
 public:
  // Reads the role's colour once, from the theme in force now, so the mode must be set before a
  // Surface is built. The layout makes `control` a child of host_, which deletes it on
  // destruction: pass a heap widget that nothing else owns.
  Surface(ColorRole role, QWidget* control) : colour_(Theme::instance().color(role)) {
    host_.setAutoFillBackground(true);
    QPalette palette = host_.palette();
    palette.setColor(QPalette::Window, colour_);
    host_.setPalette(palette);
    auto* column = new QVBoxLayout(&host_);
    column->addWidget(control);
    host_.resize(240, 120);
    host_.show();
    // Lets the layout settle, so that callers can read the control's position and size straight
    // after construction.
    testing::processPostedEvents();
  }
  // Paints afresh on each call, so a state change made in between, such as a checked box, shows in
  // the next picture.
  QImage picture() { return host_.grab().toImage(); }
  QColor colour() const { return colour_; }

 private:
  QColor colour_;
  QWidget host_;
};

class AppStyleTest : public ::testing::TestWithParam<ThemeMode> {
 protected:
  void SetUp() override {
    // Comes before the mode change, so that the switch starts no cross-fade.
    MotionPreference::instance().setOverride(false);
    appThemeMode().setValue(GetParam());
    testing::processPostedEvents();
  }
  void TearDown() override {
    // The mode is shared by the whole process; without this the next test would start in this
    // one's theme.
    appThemeMode().setValue(ThemeMode::system);
    testing::processPostedEvents();
  }
};

TEST_P(AppStyleTest, AnUncheckedCheckBoxStandsOutFromItsSurface) {
  for (const ColorRole background : {R::surface, R::surfaceContainerLow, R::surfaceContainerHigh}) {
    SCOPED_TRACE(static_cast<int>(background));
    auto* box = new QCheckBox;
    Surface surface(background, box);
    QStyleOptionButton option;
    option.initFrom(box);
    // The style answers in the box's own coordinates while the picture is of the whole host. For a
    // box at (9, 9), an indicator at (0, 3) lies at (9, 12) in the picture.
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).translated(box->pos());
    ASSERT_FALSE(indicator.isEmpty());
    const QImage picture = surface.picture();
    // Non-text contrast: the outline that shows where to click.
    EXPECT_GE(strongestContrast(picture, indicator, surface.colour()), 3.0);
    box->setChecked(true);
    EXPECT_GE(strongestContrast(surface.picture(), indicator, surface.colour()), 3.0);
  }
}

TEST_P(AppStyleTest, AScrollBarHasNoArrowButtonsAndItsHandleRunsTheWholeLength) {
  auto* bar = new QScrollBar(Qt::Vertical);
  bar->setRange(0, 100);
  bar->setPageStep(100);
  Surface surface(R::surface, bar);
  QStyleOptionSlider option;
  // initFrom copies only the general widget state, so the slider fields are filled by hand. The
  // style calls below take the position from the option: 100 there, although the bar itself is
  // never moved from 0.
  option.initFrom(bar);
  option.orientation = Qt::Vertical;
  option.minimum = 0;
  option.maximum = 100;
  option.pageStep = 100;
  option.sliderPosition = 100;
  QStyle* style = bar->style();
  for (const QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine}) {
    EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty());
  }
  const QRect handle = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
  EXPECT_EQ(handle.bottom(), bar->rect().bottom()) << "the last page's handle reaches the end";
  // With the handle at the far end, a point one pixel below the top must already page up. An arrow
  // button there, or a handle filling the bar, would give another answer.
  EXPECT_EQ(style->hitTestComplexControl(QStyle::CC_ScrollBar, &option, QPoint(bar->width() / 2, 1), bar),
            QStyle::SC_ScrollBarSubPage);
}

INSTANTIATE_TEST_SUITE_P(BothThemes, AppStyleTest, ::testing::Values(ThemeMode::light, ThemeMode::dark),
                         [](const auto& info) { return info.param == ThemeMode::light ? "light" : "dark"; });

}  // namespace
}  // namespace tovrin::app
