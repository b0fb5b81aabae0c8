// The settings screen's controls through clicks on its real widgets over fake services: each
// control stores its one field once and counts its setting once, "All" of the file types, the
// steppers at their ends, a slider drag, language and theme at once, the tidy reminder and its
// permission, the auto-empty days, the usage switch, the spinner and the margins.
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include "app/screens/settings/settings_fixture.h"
#include "l10n/lookup.h"
#include "packages/ui_kit/chip.h"
#include "packages/ui_kit/drop_down.h"
#include "packages/ui_kit/toggle_row.h"
#include "theme/theme.h"
#include "utils/current_localizations.h"

namespace tovrin::app {
namespace {

using usage::UsageCounter;

// Runs one table of controls against one fixture: a case opens a fresh screen over English
// defaults, acts once, then checks the save count, the stored field, the counter and what the
// screen shows. The fakes outlive a case, so whatever a case reads must be put back at the top of
// the loop; a new row needs an action that changes a default, since a click that changes nothing
// could not give the one save expected.
TEST_F(SettingsScreenTest, EachControlStoresItsFieldOnceAndCountsItsSettingOnce) {
  struct Case {
    const char* what;
    std::function<void(SettingsScreenTest&)> act;
    // Tests the value after the act, so a switch that is on by default is checked as off:
    // `includeSubfolders` must be false after its click, `splitBurstsTab` true.
    std::function<bool(const AppSettings&)> stored;
    UsageCounter counter;
  };
  const Case cases[] = {
      {"bursts switch", [](auto& t) { t.page().click("settings.splitBurstsTab"); },
       [](const AppSettings& s) { return s.splitBurstsTab; }, UsageCounter::settingSplitBurstsTab},
      {"everything-else switch", [](auto& t) { t.page().click("settings.hideEverythingElseTab"); },
       [](const AppSettings& s) { return s.hideEverythingElseTab; }, UsageCounter::settingHideEverythingElseTab},
      {"previously-kept switch", [](auto& t) { t.page().click("settings.showPreviouslyKeptPhotos"); },
       [](const AppSettings& s) { return s.showPreviouslyKeptPhotos; }, UsageCounter::settingShowPreviouslyKeptPhotos},
      {"subfolders switch", [](auto& t) { t.page().click("settings.includeSubfolders"); },
       [](const AppSettings& s) { return !s.includeSubfolders; }, UsageCounter::settingIncludeSubfolders},
      {"across-folders switch", [](auto& t) { t.page().click("settings.compareAcrossFolders"); },
       [](const AppSettings& s) { return !s.compareAcrossFolders; }, UsageCounter::settingCompareAcrossFolders},
      {"JPEG chip", [](auto& t) { t.page().click("settings.fileType.jpeg"); },
       [](const AppSettings& s) { return !s.enableJpeg && s.enableRaw; }, UsageCounter::settingEnableJpeg},
      {"RAW chip", [](auto& t) { t.page().click("settings.fileType.raw"); },
       [](const AppSettings& s) { return !s.enableRaw && s.enableJpeg; }, UsageCounter::settingEnableRaw},
      {"RAW + JPG segments", [](auto& t) { t.chooseSegment("settings.rawJpgPreference", 1); },
       [](const AppSettings& s) { return s.rawJpgPreference == RawJpgPreference::preferJpg; },
       UsageCounter::settingRawJpgPreference},
      {"small plus",
       [](auto& t) {
         // The steppers stand in a collapsible card, so its header is clicked first. The fixture
         // turns motion off, which lets the next click find the button without waiting for an
         // animation.
         t.expand("settings.keepCount.header");
         t.page().click("settings.keepCount.small.plus");
       },
       [](const AppSettings& s) { return s.keepCountSmall == 2; }, UsageCounter::settingKeepCountSmall},
      {"medium minus",
       [](auto& t) {
         // The case opens its own screen, so the card that an earlier case unfolded does not carry
         // over and has to be opened again. One press of minus must then lead from the default to
         // 1.
         t.expand("settings.keepCount.header");
         t.page().click("settings.keepCount.medium.minus");
       },
       [](const AppSettings& s) { return s.keepCountMedium == 1; }, UsageCounter::settingKeepCountMedium},
      {"large plus",
       [](auto& t) {
         t.expand("settings.keepCount.header");
         t.page().click("settings.keepCount.large.plus");
       },
       [](const AppSettings& s) { return s.keepCountLarge == 4; }, UsageCounter::settingKeepCountLarge},
      {"appearance segments", [](auto& t) { t.chooseSegment("settings.appearance", 0); },
       [](const AppSettings& s) { return s.appearanceMode == AppearanceMode::light; },
       UsageCounter::settingAppearanceMode},
      {"language drop-down", [](auto& t) { t.page().choose("settings.language", 4); },
       [](const AppSettings& s) { return s.language == QStringLiteral("de"); }, UsageCounter::settingLanguage},
      {"auto-empty Never", [](auto& t) { t.page().choose("settings.autoEmptyTrash", 0); },
       [](const AppSettings& s) { return s.autoEmptyTrashDays == 0; }, UsageCounter::settingAutoEmptyTrashDays},
      {"auto-empty 90", [](auto& t) { t.page().choose("settings.autoEmptyTrash", 3); },
       [](const AppSettings& s) { return s.autoEmptyTrashDays == 90; }, UsageCounter::settingAutoEmptyTrashDays},
      {"similar Strict chip", [](auto& t) { t.page().click("settings.preset.similar.low"); },
       [](const AppSettings& s) { return s.duplicateSensitivity == 0.2; }, UsageCounter::settingDuplicateSensitivity},
      {"blur Strict chip", [](auto& t) { t.page().click("settings.preset.blur.high"); },
       [](const AppSettings& s) { return s.blurSensitivity == 0.8; }, UsageCounter::settingBlurSensitivity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before `open()`, because the screen loads its settings from here. Clearing the counters
    // here too leaves the opening itself counted, which `settingCounters()` filters out.
    fakes_.settingsFake.stored = englishDefaults();
    fakes_.settingsFake.saves = 0;
    fakes_.usageFake.counted.clear();
    open();
    c.act(*this);
    EXPECT_EQ(saves(), 1);
    EXPECT_TRUE(c.stored(stored()));
    // Comparing whole vectors catches a wrong counter, a missing one and a second count of the
    // right one.
    EXPECT_EQ(settingCounters(), std::vector<UsageCounter>{c.counter});
    // Compares all the settings, not just the case's field, so a control that redraws from a stale
    // copy fails even when the save was right.
    EXPECT_EQ(screen().shownSettings(), stored()) << "the controls show what was stored";
    // The page goes before the locale and theme are put back, so it does not react to those
    // changes. Both are shared by the whole process: without this, the language case would leave
    // German and the appearance case light for the cases after it.
    page_.reset();
    appLocale().setValue(kEnglish);
    appThemeMode().setValue(ThemeMode::system);
  }
}

// Follows the three clicks by running totals: All off gives 1 save and 7 counts, PNG on gives 2
// and 8, All on gives 3 and 14. A click on All is one save however many flags it moves, while
// counting goes by flag and skips those that already have the wanted value.
TEST_F(SettingsScreenTest, AllFileTypesSwitchesTheSevenFlagsInOneChangeBothWays) {
  open();
  auto* all = page().find<Chip>("settings.fileType.all");
  ASSERT_NE(all, nullptr);
  EXPECT_TRUE(all->isChecked()) << "every format is on by default";

  page().click(all);
  // A copy, since `stored()` returns a reference into the fake that the later clicks change.
  const AppSettings off = stored();
  for (bool flag :
       {off.enableJpeg, off.enablePng, off.enableHeic, off.enableTiff, off.enableWebp, off.enableBmp, off.enableRaw}) {
    EXPECT_FALSE(flag);
  }
  EXPECT_EQ(saves(), 1);
  EXPECT_EQ(settingCounters().size(), 7u) << "the seven format counters, once each";
  EXPECT_FALSE(all->isChecked());

  // Leaves a mixed state, one of seven on. The next click on All must then switch everything on
  // rather than invert each flag, which would turn PNG off again.
  page().click("settings.fileType.png");
  EXPECT_FALSE(all->isChecked()) << "one format on is not all";
  page().click(all);
  EXPECT_TRUE(stored().enableJpeg && stored().enableRaw && stored().enablePng);
  EXPECT_TRUE(all->isChecked());
  EXPECT_EQ(saves(), 3);
  EXPECT_EQ(settingCounters().size(), 7u + 1u + 6u) << "only the six that changed count again";
}

// The range runs from 1 to 10, and the table also stores values outside it. Those are shown
// unchanged, and the button that leads back towards the range is the one enabled: 0 allows plus
// alone, 12 allows minus alone.
TEST_F(SettingsScreenTest, StepperButtonsFollowTheirEnds) {
  const struct {
    qint64 stored;
    bool minus;
    bool plus;
  } cases[] = {{1, false, true}, {10, true, false}, {0, false, true}, {12, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    stored() = englishDefaults();
    stored().keepCountSmall = c.stored;
    open();
    expand("settings.keepCount.header");
    EXPECT_EQ(page().text("settings.keepCount.small.value"), QString::number(c.stored)) << "shown as stored";
    EXPECT_EQ(page().find("settings.keepCount.small.minus")->isEnabled(), c.minus);
    EXPECT_EQ(page().find("settings.keepCount.small.plus")->isEnabled(), c.plus);
    // One press from below the range reaches its lower end, 0 to 1, and is stored like an ordinary
    // step.
    if (c.stored == 0) {
      page().click("settings.keepCount.small.plus");
      EXPECT_EQ(stored().keepCountSmall, 1);
    }
    // `open()` builds the new page before its assignment destroys the old one, so closing here
    // keeps two screens from living over the same fakes at once.
    page_.reset();
  }
}

TEST_F(SettingsScreenTest, ASliderDragStoresNothingUntilReleasedThenTheSnappedValueOnce) {
  open();
  auto* tile = page().find("settings.similarSensitivity");
  ASSERT_NE(tile, nullptr);
  // Looked up inside the tile, as the name says nothing about which sensitivity the slider belongs
  // to.
  auto* slider = tile->findChild<QSlider*>(QStringLiteral("slider"));
  // The press begins the drag. The moves then set the position directly, so the values do not
  // depend on the slider's width or on how the style maps pixels.
  QTest::mousePress(slider, Qt::LeftButton, {}, slider->rect().center());
  slider->setSliderPosition(650);
  // Slider positions are thousandths, so 790 reads as 0.79. Two moves are made to show that
  // neither of them saves.
  slider->setSliderPosition(790);
  EXPECT_EQ(saves(), 0);
  EXPECT_DOUBLE_EQ(screen().shownSettings().duplicateSensitivity, 0.79) << "the tile follows the drag";
  EXPECT_TRUE(settingCounters().empty());

  // The release point plays no part in the expected value: it is the last position, 790, that is
  // snapped, and 0.8 is stored instead of 0.79.
  QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->rect().center());
  page().settle();
  EXPECT_EQ(saves(), 1);
  EXPECT_DOUBLE_EQ(stored().duplicateSensitivity, 0.8);
  EXPECT_EQ(settingCounters(), std::vector<UsageCounter>{UsageCounter::settingDuplicateSensitivity});
}

// Picks German and then System in the same open screen, so the texts must change in widgets that
// already exist. The expected texts come from the catalogues, not from literals, and stay right
// when a translation is reworded.
TEST_F(SettingsScreenTest, LanguageChangesTheTextsAtOnceAndSystemRemovesTheStoredLanguage) {
  open();
  page().choose("settings.language", 4);  // Deutsch
  // An assertion that stops the test, since the German texts below mean nothing if item 4 is
  // another language.
  ASSERT_EQ(stored().language, QStringLiteral("de"));
  const auto german = lookupAppLocalizations(l10n::Locale{"de", "", ""});
  EXPECT_EQ(page().text("settings.titleBar.title"), QString::fromUtf8(german->commonSettings()));
  auto* title = page().find("settings.section.scope")->findChild<QLabel*>(QStringLiteral("sectionTitle"));
  EXPECT_EQ(title->text(), QString::fromUtf8(german->settingsSectionScope()));

  page().choose("settings.language", 0);  // System
  // System is stored as no language at all, not as the code of the language the machine happens to
  // use, so a later change of the system's language is still followed.
  EXPECT_EQ(stored().language, std::nullopt);
  EXPECT_EQ(appLocale().value(), std::nullopt) << "the system's languages again";
  // The machine decides which language this is, so the expected title is read from the
  // localizations current now.
  EXPECT_EQ(page().text("settings.titleBar.title"),
            QString::fromUtf8(currentLocalizations().catalogue()->commonSettings()));
  EXPECT_EQ(saves(), 2);
}

// Checks the choice at three places: the stored field, the application's mode and the theme in
// effect. Going back to light, rather than to the system's mode, makes the last check independent
// of the machine's own appearance.
TEST_F(SettingsScreenTest, DarkAppearanceRethemesAtOnce) {
  open();
  chooseSegment("settings.appearance", 1);
  EXPECT_EQ(stored().appearanceMode, AppearanceMode::dark);
  EXPECT_EQ(appThemeMode().value(), ThemeMode::dark);
  EXPECT_TRUE(Theme::instance().isDark());
  chooseSegment("settings.appearance", 0);
  EXPECT_FALSE(Theme::instance().isDark());
}

// The answer to the permission request decides about the denied row and nothing else: in all three
// cases the cadence is stored and scheduled. No answer is not a refusal, so an empty optional
// shows no row.
TEST_F(SettingsScreenTest, TidyReminderAsksPermissionFromOffOnlyAndShowsTheDeniedRowOnNo) {
  const struct {
    std::optional<bool> permitted;
    bool deniedRow;
  } cases[] = {{false, true}, {true, false}, {std::nullopt, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.permitted ? (*c.permitted ? "yes" : "no") : "no answer");
    stored() = englishDefaults();
    // Empties the request count and the scheduled list of the case before; the answer is set
    // afterwards because this assignment would wipe it.
    fakes_.noticesFake = {};
    fakes_.noticesFake.permitted = c.permitted;
    open();
    chooseSegment("settings.tidyReminder", 1);  // Weekly
    EXPECT_EQ(stored().tidyReminder, TidyReminderCadence::weekly);
    EXPECT_EQ(fakes_.noticesFake.permissionRequests, 1);
    EXPECT_EQ(page().find("settings.tidyReminder.osDenied") != nullptr, c.deniedRow);

    chooseSegment("settings.tidyReminder", 2);  // Monthly
    EXPECT_EQ(fakes_.noticesFake.permissionRequests, 1) << "from weekly it does not ask again";
    // Read before Off is chosen, so the list holds just the two cadences picked so far, in order.
    EXPECT_EQ(fakes_.noticesFake.scheduled,
              (std::vector<TidyReminderCadence>{TidyReminderCadence::weekly, TidyReminderCadence::monthly}));
    if (c.deniedRow) {
      page().click("settings.tidyReminder.openSettings");
      EXPECT_EQ(notificationSettingsOpened_, 1);
    }
    // Off takes the denied row away even though the permission is still refused, as there is no
    // reminder left for it to block.
    chooseSegment("settings.tidyReminder", 0);  // Off
    EXPECT_EQ(page().find("settings.tidyReminder.osDenied"), nullptr);
    EXPECT_TRUE(settingCounters().empty()) << "the cadence has no setting counter";
    page_.reset();
    // This counter belongs to the fixture, not to the fakes, so a new page does not reset it.
    notificationSettingsOpened_ = 0;
  }
}

// A number that is not among the four usual choices gets an item of its own, so that the drop-down
// neither shows a wrong value nor rounds it to a near one.
TEST_F(SettingsScreenTest, AStoredOtherAutoEmptyNumberIsShownAndKept) {
  stored().autoEmptyTrashDays = 45;
  open();
  auto* days = page().find<DropDown>("settings.autoEmptyTrash");
  ASSERT_NE(days, nullptr);
  EXPECT_EQ(days->currentData().toLongLong(), 45);
  EXPECT_EQ(days->currentText(), QStringLiteral("45 days"));
  EXPECT_EQ(saves(), 0) << "opening changes nothing";
  // Changes an unrelated setting to force a save, which must carry the 45 along.
  page().click("settings.splitBurstsTab");
  EXPECT_EQ(stored().autoEmptyTrashDays, 45);
  // Item 2 is 30 days while the 45 is still listed, so the extra item must not be put ahead of it.
  page().choose("settings.autoEmptyTrash", 2);
  EXPECT_EQ(stored().autoEmptyTrashDays, 30);
  EXPECT_EQ(days->count(), 4) << "the extra item goes once another value is chosen";
}

// The choice is kept by the usage service and not in the settings, hence no save. Its starting
// value is set before opening, since the row takes its state from there.
TEST_F(SettingsScreenTest, UsageSwitchStoresTheChoiceWithoutASettingCounter) {
  fakes_.usageFake.on = true;
  open();
  auto* usage = page().find<ToggleRow>("settings.usageCounts");
  ASSERT_NE(usage, nullptr);
  EXPECT_TRUE(usage->isChecked());
  // The card's padding keeps the row in; the row adds none, so its title stands in line with
  // the card's paragraphs.
  EXPECT_EQ(usage->findChild<QLabel*>()->mapTo(usage, QPoint(0, 0)).x(), 0);
  page().click(usage);
  EXPECT_FALSE(fakes_.usageFake.on);
  EXPECT_FALSE(usage->isChecked());
  EXPECT_TRUE(settingCounters().empty());
  EXPECT_EQ(saves(), 0);
}

TEST_F(SettingsScreenTest, ASpinnerStandsUntilTheSettingsAreLoadedAndEachOpeningCountsOnce) {
  // Held before opening, so the load stays pending and the state in between can be looked at; the
  // release lets it finish, and the page then needs to settle before the content is there.
  fakes_.settingsFake.hold.hold();
  open();
  EXPECT_NE(page().find("settings.loading"), nullptr);
  EXPECT_EQ(page().find("settings.titleBar"), nullptr);
  EXPECT_FALSE(screen().isLoaded());
  fakes_.settingsFake.hold.release();
  page().settle();
  EXPECT_EQ(page().find("settings.loading"), nullptr);
  EXPECT_NE(page().find("settings.section.about"), nullptr);
  EXPECT_EQ(counted(UsageCounter::settingsOpened), 1);
}

// Two clicks while saving is held leave two changes waiting, first true and then false. If they
// landed the other way round, true would stay. False is also the default, so the count of two
// saves is what proves that both were written.
TEST_F(SettingsScreenTest, SavesLandInTheOrderOfTheChanges) {
  open();
  // Held after opening, otherwise the load would wait as well and there would be no switch to
  // click.
  fakes_.settingsFake.hold.hold();
  page().click("settings.splitBurstsTab");
  page().click("settings.splitBurstsTab");
  fakes_.settingsFake.hold.release();
  page().settle();
  EXPECT_EQ(saves(), 2);
  EXPECT_FALSE(stored().splitBurstsTab) << "the last change stays";
}

TEST_F(SettingsScreenTest, CardsAreAtMost720WideAndCentred) {
  // The margin is half of what 720 leaves over, rounded down, and at least 16: 752 gives 32 / 2 =
  // 16, 753 gives 33 / 2 = 16, and 1200 gives 480 / 2 = 240. At 500 the minimum holds and the card
  // shrinks to 500 - 32 = 468.
  EXPECT_EQ(SettingsScreen::sideMargin(752), 16);
  EXPECT_EQ(SettingsScreen::sideMargin(753), 16);
  EXPECT_EQ(SettingsScreen::sideMargin(1200), 240);
  const struct {
    int viewport;
    int left;
    int width;
  } cases[] = {{752, 16, 720}, {753, 16, 720}, {1200, 240, 720}, {500, 16, 468}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.viewport);
    open();
    auto* scroll = page().find<QScrollArea>("settings.scroll");
    // The window is as wide as the viewport should be, plus the scroll bar beside it.
    const int bar = scroll->verticalScrollBar()->isVisible() ? scroll->verticalScrollBar()->width() : 0;
    page().navigator().resize(c.viewport + bar, 700);
    page().settle();
    // Resizing can make the scroll bar come or go, which would change the viewport's width; the
    // measures below hold for this exact width, so the test stops if it is missed.
    ASSERT_EQ(scroll->viewport()->width(), c.viewport);
    QWidget* card = page().find("settings.section.sensitivity");
    // Mapped to the viewport, because the card's own position is relative to its parent widget and
    // would leave out the margins of those around it.
    const QPoint topLeft = card->mapTo(scroll->viewport(), QPoint(0, 0));
    EXPECT_EQ(topLeft.x(), c.left);
    EXPECT_EQ(card->width(), c.width);
    page_.reset();
  }
}

}  // namespace
}  // namespace tovrin::app
