// The kit's controls driven offscreen: toggle rows and the switch, the segmented control, the
// drop-down, the bar and the spinner, the dot badge and the tooltip shown on a click.
#include <QAccessible>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <cmath>

#include "kit_look.h"
#include "packages/ui_kit/click_tooltip.h"
#include "packages/ui_kit/dot_badge.h"
#include "packages/ui_kit/drop_down.h"
#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/progress_bar.h"
#include "packages/ui_kit/segmented_control.h"
#include "packages/ui_kit/spinner.h"
#include "packages/ui_kit/switch_control.h"
#include "packages/ui_kit/toggle_row.h"
#include "utils/accessible_identifier.h"

namespace tovrin::app {
namespace {

using R = ColorRole;

// The tests put a control into the fixture's window, send it clicks, keys or setter calls, and
// read the result back through its accessors, with QSignalSpy counting signals where repeats
// matter. Controls made with new belong to the window and go with it in TearDown. The theme, the
// motion override and the desktop's colour scheme are process-wide and reset around each test. The
// desktop's animation flag is not part of that reset, so the test that changes it has to put it
// back.
class KitControlsTest : public testing::KitTest {};

TEST_F(KitControlsTest, ToggleRowsToggleFromAnywhereOnTheRow) {
  for (const ToggleRow::Control kind : {ToggleRow::Control::checkbox, ToggleRow::Control::switchControl}) {
    auto* row =
        new ToggleRow(kind, QStringLiteral("Include subfolders"), QStringLiteral("Scan folders inside"), window.get());
    row->resize(360, row->sizeHint().height());
    row->show();
    QSignalSpy toggles(row, &ToggleRow::toggled);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));  // on the title
    EXPECT_TRUE(row->isChecked());
    // If the control and the row both handled this click, the two toggles would cancel out and the
    // row would still be checked.
    QTest::mouseClick(row->control(), Qt::LeftButton);  // on the control itself: once, not twice
    EXPECT_FALSE(row->isChecked());
    row->setChecked(true);
    // The three are the click on the row, the click on the control and setChecked(), so a change
    // made by code is signalled too.
    EXPECT_EQ(toggles.count(), 3);
    row->setEnabled(false);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
    EXPECT_TRUE(row->isChecked());
    // The cast gives null for the switch, so one comparison covers both kinds: a check box where
    // one was asked for, and something else otherwise.
    EXPECT_EQ(kind == ToggleRow::Control::checkbox, qobject_cast<QCheckBox*>(row->control()) != nullptr);
    delete row;
  }
}

TEST_F(KitControlsTest, SwitchShowsItsStateInTheThemesColours) {
  // On the stack, the switch is destroyed before TearDown deletes the window. It leaves its
  // parent's child list then, so it is not deleted twice.
  SwitchControl control(window.get());
  EXPECT_EQ(control.trackColor(), role(R::surfaceContainerHighest));
  EXPECT_EQ(control.thumbColor(), role(R::outline));
  EXPECT_EQ(control.outlineColor(), role(R::outline));
  // The colours are read right after the change with no wait, which relies on the fixture keeping
  // motion off.
  control.setChecked(true);
  EXPECT_EQ(control.trackColor(), role(R::primary));
  EXPECT_EQ(control.thumbColor(), role(R::onPrimary));
  EXPECT_EQ(control.outlineColor(), QColor(Qt::transparent));
  control.setEnabled(false);
  // 128 is about half of the full alpha of 255. Only this bound is fixed, not the exact disabled
  // colour.
  EXPECT_LT(control.thumbColor().alpha(), 128);
}

TEST_F(KitControlsTest, SegmentedControlChoosesByClickAndArrowKeys) {
  auto* control =
      new SegmentedControl({QStringLiteral("Light"), QStringLiteral("Dark"), QStringLiteral("System")}, window.get());
  control->resize(300, SegmentedControl::kHeight);
  control->show();
  QSignalSpy changes(control, &SegmentedControl::currentChanged);
  EXPECT_EQ(control->currentIndex(), 0);
  // At 300 pixels each of the three segments is 100 wide and owns its left edge but not its right:
  // 99 is still segment 0 and 100 is already segment 1. Positions outside the control, 300 and -1,
  // give -1.
  const struct {
    int x;
    int segment;
  } hits[] = {{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {299, 2}, {300, -1}, {-1, -1}};
  for (const auto& hit : hits) EXPECT_EQ(control->segmentAt(hit.x), hit.segment) << hit.x;

  QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(2).center());
  EXPECT_EQ(control->currentIndex(), 2);
  QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(2).center());  // no change, no signal
  QTest::keyClick(control, Qt::Key_Right);                                           // already last
  QTest::keyClick(control, Qt::Key_Left);
  EXPECT_EQ(control->currentIndex(), 1);
  // Valid indexes here are 0 to 2. An index outside them is ignored, not clamped to the last
  // segment, and sends no signal.
  control->setCurrentIndex(7);
  EXPECT_EQ(control->currentIndex(), 1);
  // Of the five attempts only two change the index, 0 to 2 and 2 to 1. The assertion stops the
  // test here because at(1) needs a second entry.
  ASSERT_EQ(changes.count(), 2);
  EXPECT_EQ(changes.at(0).at(0).toInt(), 2);
  EXPECT_EQ(changes.at(1).at(0).toInt(), 1);
}

TEST_F(KitControlsTest, SegmentedControlShowsAssistiveToolsARadioButtonPerSegment) {
  auto* control =
      new SegmentedControl({QStringLiteral("Light"), QStringLiteral("Dark"), QStringLiteral("System")}, window.get());
  control->setObjectName(QStringLiteral("settings.appearance"));
  // Two keys for three segments: an identifier is the control's object name, a dot and the
  // segment's key, and the last segment has to do without a key.
  control->setSegmentKeys({QStringLiteral("light"), QStringLiteral("dark")});
  control->resize(300, SegmentedControl::kHeight);
  control->show();
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->childCount(), 3);
  const struct {
    const char* identifier;
    const char* name;
  } segments[] = {{"settings.appearance.light", "Light"},
                  {"settings.appearance.dark", "Dark"},
                  {"settings.appearance.2", "System"}};  // no key: its number
  for (int i = 0; i < 3; ++i) {
    QAccessibleInterface* segment = node->child(i);
    EXPECT_EQ(accessibleIdentifier(*segment), QLatin1String(segments[i].identifier));
    EXPECT_EQ(segment->text(QAccessible::Name), QLatin1String(segments[i].name));
    EXPECT_EQ(segment->role(), QAccessible::RadioButton);
    EXPECT_EQ(segment->state().checked, i == 0) << i;
    // Looking a child up by index and asking for its index must agree, or assistive tools lose
    // their place among the segments.
    EXPECT_EQ(node->indexOfChild(segment), i);
  }
  // Pressing through the accessibility interface must move the selection just as a click does, and
  // the checked state has to move with it.
  node->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(control->currentIndex(), 1);
  EXPECT_TRUE(node->child(1)->state().checked);
  EXPECT_FALSE(node->child(0)->state().checked);
}

TEST_F(KitControlsTest, DropDownChoosesAValueWithItsData) {
  auto* dropDown = new DropDown(window.get());
  dropDown->addItem(QStringLiteral("System"), QString());
  dropDown->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
  dropDown->show();
  // The spy starts after the items are added, because the first item put into an empty combo box
  // already moves the index from -1 to 0 and would be counted.
  QSignalSpy changes(dropDown, &QComboBox::currentIndexChanged);
  dropDown->setFocus();
  QTest::keyClick(dropDown, Qt::Key_Down);
  EXPECT_EQ(dropDown->currentData().toString(), QStringLiteral("de"));
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(dropDown->sizeHint().height(), DropDown::kHeight);
  EXPECT_GT(dropDown->sizeHint().width(), dropDown->fontMetrics().horizontalAdvance(QStringLiteral("Deutsch")));
}

TEST_F(KitControlsTest, BarClampsItsValue) {
  auto* bar = new ProgressBar(window.get());
  bar->resize(200, ProgressBar::kHeight);
  // The filled width is the clamped value times the 200 pixel bar, in whole pixels: 0.251 gives
  // 50.2 and so 50. NaN has to become 0, since it compares unequal even to itself.
  const struct {
    double value, shown;
    int filled;
  } cases[] = {{0.5, 0.5, 100}, {-0.2, 0, 0}, {1.7, 1, 200}, {std::nan(""), 0, 0}, {0.251, 0.251, 50}};
  for (const auto& c : cases) {
    bar->setValue(c.value);
    EXPECT_EQ(bar->value(), c.shown) << c.value;
    EXPECT_EQ(bar->filledWidth(), c.filled) << c.value;
  }
  EXPECT_EQ(bar->sizeHint().height(), 8);
}

TEST_F(KitControlsTest, SpinnerTurnsOnlyWhileShownAndAnimating) {
  auto* spinner = new Spinner(window.get());
  EXPECT_FALSE(spinner->isTurning());  // animations are off
  spinner->show();
  EXPECT_FALSE(spinner->isTurning());
  // The spinner is already visible here, so it has to react to the preference itself and not only
  // to being shown.
  MotionPreference::instance().setOverride(true);
  EXPECT_TRUE(spinner->isTurning());
  spinner->hide();
  EXPECT_FALSE(spinner->isTurning());
  spinner->show();
  EXPECT_TRUE(spinner->isTurning());
  DesktopAppearance::instance().setAnimationsEnabled(false);  // the override still holds
  EXPECT_TRUE(spinner->isTurning());
  // Without an override the desktop's setting decides again, and that was switched off above, so
  // the spinner stops.
  MotionPreference::instance().setOverride(std::nullopt);
  EXPECT_FALSE(spinner->isTurning());
  DesktopAppearance::instance().setAnimationsEnabled(true);
}

TEST_F(KitControlsTest, DotBadgeStaysAtTheTopRightOfItsWidget) {
  auto* button = new IconButton(QStringLiteral("system_update"), QStringLiteral("Update"), window.get());
  button->resize(40, 40);
  button->show();
  auto* badge = new DotBadge(button);
  // The centre lies three quarters across and one quarter down, less one pixel: 30 and 10 become
  // 29 and 9 at 40 pixels, 60 and 20 become 59 and 19 at 80.
  EXPECT_EQ(badge->geometry().center(), QPoint(29, 9));
  EXPECT_TRUE(badge->testAttribute(Qt::WA_TransparentForMouseEvents));
  // Only the button is resized; the badge has to follow without being told.
  button->resize(80, 80);
  EXPECT_EQ(badge->geometry().center(), QPoint(59, 19));
  EXPECT_EQ(badge->color(), role(R::error));
}

TEST_F(KitControlsTest, TooltipShowsOnAClickAndOnSpace) {
  auto* icon = new IconButton(QStringLiteral("cloud"), QString(), window.get());
  icon->show();
  ClickTooltip::attach(icon, QStringLiteral("This folder appears to be synced"));
  EXPECT_EQ(icon->toolTip(), QStringLiteral("This folder appears to be synced"));
  QToolTip::hideText();
  QTest::mouseClick(icon, Qt::LeftButton);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("This folder appears to be synced"));
  QToolTip::hideText();
  icon->setFocus();
  QTest::keyClick(icon, Qt::Key_Space);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("This folder appears to be synced"));
  QToolTip::hideText();
}

}  // namespace
}  // namespace tovrin::app
