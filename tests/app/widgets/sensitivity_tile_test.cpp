// The sensitivity tile driven offscreen: what each value shows (selected chip, "Custom", the
// range warning, the caption row), values set without reports, drags ending at 0.79 and
// 0.76, the chips (the selected one too, and toggled by an assistive tool), keyboard steps
// and the description button.
#include "widgets/sensitivity_tile.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>

#include "l10n/lookup.h"
#include "utils/app_locale.h"

namespace tovrin::app {
namespace {

// Each test shows a fresh tile, changes its value as the owner through setValue() or as a user by
// mouse, keys or an accessible action, then reads the child widgets and the signals valueMoved and
// valuePicked. Children are found by object name; the chips' names start with the "grouping"
// handed to the tile. A chip only reports its preset: which chip is checked follows the value the
// owner sets, so a test that wants a chip's pick shown must call setValue() as well.
class SensitivityTileTest : public ::testing::Test {
 protected:
  // Some tests compare whole texts such as "Balanced (default)", so the language is pinned. The
  // destructor sets nullopt, or later tests in the same process would inherit English.
  SensitivityTileTest() { appLocale().setValue(l10n::parseLocale("en")); }
  ~SensitivityTileTest() override { appLocale().setValue(std::nullopt); }

  std::unique_ptr<SensitivityTile> show(double value, std::optional<QString> description = std::nullopt) {
    auto tile = std::make_unique<SensitivityTile>(
        SensitivityTileTexts{QStringLiteral("Similar photo grouping"), std::move(description), QStringLiteral("Strict"),
                             QStringLiteral("Balanced"), QStringLiteral("Loose")},
        value, QStringLiteral("grouping"));
    tile->resize(480, 240);
    tile->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(tile.get()));
    return tile;
  }

  template <typename T>
  static T* part(SensitivityTile& tile, const QString& name) {
    // The type and the object name must both match. ASSERT cannot be used in a function that
    // returns a value, so a miss is recorded here and null goes back to the caller.
    T* found = tile.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  static QSlider* slider(SensitivityTile& tile) { return part<QSlider>(tile, QStringLiteral("slider")); }

  // The centre of the slider's handle.
  static QPoint handleCentre(QSlider* slider) {
    // QSlider's initStyleOption() is protected, so the option is filled by hand. The point is in
    // the slider's coordinates and holds only for its current position; ask again after a move.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
  }

  static std::vector<double> reported(const QSignalSpy& spy) {
    std::vector<double> values;
    for (const QList<QVariant>& call : spy) values.push_back(call.at(0).toDouble());
    return values;
  }
};

TEST_F(SensitivityTileTest, WhatEachValueShows) {
  // The chip and the warning follow separate rules. A value near a preset still selects its chip,
  // while the warning looks only at the range 0.2 to 0.8, both ends included: 0.19 therefore has
  // its chip selected and the warning too, and 0.65 is custom without one.
  const struct {
    double value;
    const char* selectedChip;  // "" for none
    bool custom;
    bool warning;
  } cases[] = {
      {0.5, "grouping.balanced", false, false},
      {0.52, "grouping.balanced", false, false},
      {0.65, "", true, false},
      {0.1, "", true, true},
      {0.19, "grouping.low", false, true},
      {0.2, "grouping.low", false, false},
      {0.8, "grouping.high", false, false},
      {0.85, "", true, true},
  };
  // One tile serves all cases, so each value must also undo what the one before it showed: going
  // from 0.1 to 0.19 has to hide "Custom" and keep the warning.
  auto tile = show(0.5);
  for (const auto& c : cases) {
    tile->setValue(c.value);
    for (const char* chip : {"grouping.low", "grouping.balanced", "grouping.high"}) {
      EXPECT_EQ(part<QAbstractButton>(*tile, QString::fromLatin1(chip))->isChecked(),
                QLatin1String(chip) == QLatin1String(c.selectedChip))
          << c.value << " " << chip;
    }
    EXPECT_EQ(part<QLabel>(*tile, QStringLiteral("customLabel"))->isVisible(), c.custom) << c.value;
    EXPECT_EQ(part<QWidget>(*tile, QStringLiteral("rangeWarning"))->isVisible(), c.warning) << c.value;
    EXPECT_EQ(part<QLabel>(*tile, QStringLiteral("valueLabel"))->parentWidget()->isVisible(), c.custom)
        << c.value << ": without a caption, the row shows only for a custom value";
  }
  EXPECT_EQ(part<QAbstractButton>(*tile, QStringLiteral("grouping.balanced"))->text(),
            QStringLiteral("Balanced (default)"));
  EXPECT_EQ(part<QLabel>(*tile, QStringLiteral("rangeWarningText"))->text(),
            QStringLiteral("Outside the recommended range (Strict-Loose): results may be less reliable."));
  tile->setValue(0.5);
  tile->setValueLabel(QStringLiteral("12 groups · 41 photos in this tab"));
  EXPECT_TRUE(part<QLabel>(*tile, QStringLiteral("valueLabel"))->isVisible());
  EXPECT_FALSE(part<QLabel>(*tile, QStringLiteral("customLabel"))->isVisible());
}

TEST_F(SensitivityTileTest, ValuesSetByTheOwnerPassThroughUnchangedAndReportNothing) {
  auto tile = show(0.5);
  QSignalSpy moved(tile.get(), &SensitivityTile::valueMoved);
  QSignalSpy picked(tile.get(), &SensitivityTile::valuePicked);
  for (const double value : {0.52, 0.76, 0.0, 1.0, 0.333}) {
    tile->setValue(value);
    // Exact comparison works because the slider stores whole steps: 0.333 is kept as 333, and 333
    // / 1000 gives the same double as the literal.
    EXPECT_EQ(static_cast<double>(slider(*tile)->value()) / SensitivityTile::kSliderSteps, value);
  }
  EXPECT_EQ(moved.count(), 0);
  EXPECT_EQ(picked.count(), 0);
}

TEST_F(SensitivityTileTest, ADragReportsEveryPositionAndItsEndSnapped) {
  const struct {
    int endsAt;  // thousandths
    // 790 is 10 thousandths from the 0.8 preset and snaps to it; 760 is 40 away and stays.
    double picked;
  } cases[] = {{790, 0.8}, {760, 0.76}};
  for (const auto& c : cases) {
    auto tile = show(0.5);
    QSignalSpy moved(tile.get(), &SensitivityTile::valueMoved);
    QSignalSpy picked(tile.get(), &SensitivityTile::valuePicked);
    QSlider* bar = slider(*tile);
    // The press must take hold of the handle: setSliderPosition() emits sliderMoved only while the
    // slider is down, and the moves below depend on that.
    QTest::mousePress(bar, Qt::LeftButton, {}, handleCentre(bar));
    ASSERT_TRUE(bar->isSliderDown());
    // The handle follows the pointer; the positions in between are what the slider reports.
    bar->setSliderPosition(650);
    bar->setSliderPosition(c.endsAt);
    EXPECT_TRUE(picked.isEmpty()) << "nothing picked while dragging";
    QTest::mouseRelease(bar, Qt::LeftButton, {}, handleCentre(bar));
    // The moves keep the raw 0.79; only the pick is snapped. Neither the press nor the release may
    // add a move.
    EXPECT_EQ(reported(moved), (std::vector<double>{0.65, c.endsAt / 1000.0}));
    EXPECT_EQ(reported(picked), std::vector<double>{c.picked}) << c.endsAt;
  }
}

TEST_F(SensitivityTileTest, EveryChipReportsItsPresetTheSelectedOneToo) {
  auto tile = show(0.5);
  QSignalSpy picked(tile.get(), &SensitivityTile::valuePicked);
  // Nothing calls setValue() here, so the tile stays at 0.5 and balanced is already selected at
  // both of its clicks. A pick equal to the current value must still be reported.
  for (const char* chip : {"grouping.low", "grouping.balanced", "grouping.high", "grouping.balanced"}) {
    QTest::mouseClick(part<QAbstractButton>(*tile, QString::fromLatin1(chip)), Qt::LeftButton);
  }
  EXPECT_EQ(reported(picked), (std::vector<double>{0.2, 0.5, 0.8, 0.5}));
  EXPECT_TRUE(part<QAbstractButton>(*tile, QStringLiteral("grouping.balanced"))->isChecked())
      << "the selection follows the owner's value, not the click";
  EXPECT_FALSE(part<QAbstractButton>(*tile, QStringLiteral("grouping.high"))->isChecked());
}

TEST_F(SensitivityTileTest, ChipsToggledByAnAssistiveToolPickTheirPresetAndStayExclusive) {
  auto tile = show(0.5);
  QSignalSpy picked(tile.get(), &SensitivityTile::valuePicked);
  // An ASSERT that fails in here leaves only the lambda, not the test.
  const auto toggleByTool = [&](const char* name) {
    QAccessibleInterface* chip =
        QAccessible::queryAccessibleInterface(part<QAbstractButton>(*tile, QLatin1String(name)));
    ASSERT_NE(chip, nullptr);
    ASSERT_NE(chip->actionInterface(), nullptr);
    chip->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  };
  const auto checkedChips = [&] {
    QStringList checked;
    for (const char* name : {"grouping.low", "grouping.balanced", "grouping.high"}) {
      if (part<QAbstractButton>(*tile, QLatin1String(name))->isChecked()) checked << QLatin1String(name);
    }
    return checked;
  };
  toggleByTool("grouping.high");
  EXPECT_EQ(reported(picked), std::vector<double>{0.8});
  EXPECT_EQ(checkedChips(), QStringList{QStringLiteral("grouping.balanced")}) << "until the owner sets the value";
  tile->setValue(0.8);  // the owner takes the pick
  EXPECT_EQ(checkedChips(), QStringList{QStringLiteral("grouping.high")});
  toggleByTool("grouping.low");
  tile->setValue(0.2);
  EXPECT_EQ(checkedChips(), QStringList{QStringLiteral("grouping.low")});
  toggleByTool("grouping.low");  // the selected chip again: picked, and still the one selected
  // The second 0.2 is the repeated pick. A plain toggle would have unchecked the chip, and no
  // setValue() follows that could check it again.
  EXPECT_EQ(reported(picked), (std::vector<double>{0.8, 0.2, 0.2}));
  EXPECT_EQ(checkedChips(), QStringList{QStringLiteral("grouping.low")});
}

TEST_F(SensitivityTileTest, KeyboardStepsReportMovesAndTheirFinalValueOnRelease) {
  const struct {
    // An arrow key moves by 0.01 and a page key by 0.1. 0.62 is too far from 0.5 to snap, so it is
    // picked as it is.
    double from;
    std::vector<int> keys;  // pressed one after the other, the first held (repeating)
    std::vector<double> moved;
    double picked;
  } cases[] = {
      {0.6, {Qt::Key_Right, Qt::Key_Right}, {0.61, 0.62}, 0.62},
      {0.5, {Qt::Key_Right}, {0.51}, 0.5},  // snapped back to the preset
      {0.3, {Qt::Key_PageDown}, {0.2}, 0.2},
  };
  for (const auto& c : cases) {
    auto tile = show(c.from);
    QSlider* bar = slider(*tile);
    bar->setFocus();
    QSignalSpy moved(tile.get(), &SensitivityTile::valueMoved);
    QSignalSpy picked(tile.get(), &SensitivityTile::valuePicked);
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      // A held key sends one real press and then repeats, so the presses after the first carry the
      // auto-repeat flag. The single release below is a real one, and the pick must wait for it.
      QKeyEvent press(QEvent::KeyPress, c.keys[i], Qt::NoModifier, QString(), /*autorep=*/i > 0);
      QApplication::sendEvent(bar, &press);
    }
    EXPECT_TRUE(picked.isEmpty()) << c.from;
    QKeyEvent release(QEvent::KeyRelease, c.keys.back(), Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    EXPECT_EQ(reported(moved), c.moved) << c.from;
    EXPECT_EQ(reported(picked), std::vector<double>{c.picked}) << c.from;
  }
}

TEST_F(SensitivityTileTest, TheDescriptionShowsAndHidesBehindItsButton) {
  auto plain = show(0.5);
  // findChild is called directly because part() would record the missing button as a failure.
  EXPECT_EQ(plain->findChild<QToolButton*>(QStringLiteral("descriptionToggle")), nullptr);

  auto tile = show(0.5, QStringLiteral("How alike photos must be to group together."));
  auto* toggle = part<QToolButton>(*tile, QStringLiteral("descriptionToggle"));
  auto* description = part<QLabel>(*tile, QStringLiteral("description"));
  EXPECT_FALSE(description->isVisible());
  EXPECT_EQ(toggle->toolTip(), QStringLiteral("Show description"));
  QTest::mouseClick(toggle, Qt::LeftButton);
  EXPECT_TRUE(description->isVisible());
  EXPECT_EQ(toggle->toolTip(), QStringLiteral("Hide description"));
  tile->setValue(0.8);  // a new value keeps the description as the user left it
  EXPECT_TRUE(description->isVisible());
  QTest::mouseClick(toggle, Qt::LeftButton);
  EXPECT_FALSE(description->isVisible());
}

}  // namespace
}  // namespace tovrin::app
