// The review's bars, headers and dialogs on the screen: icon buttons below 480 px of window
// width, the list header's one row from 600 px of its width, the sort menus of the exact and
// similar tabs, the pending bar at 0, and both dialogs with their answers.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>

#include "app/screens/review/review_screen_fixture.h"
#include "l10n/lookup.h"
#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/kit_button.h"
#include "screens/review/accept_all_dialog.h"
#include "screens/review/clear_pending_dialog.h"
#include "screens/review/grouping_button.h"
#include "screens/review/list_header.h"
#include "screens/review/review_bottom_bars.h"
#include "screens/review/review_tab_page.h"
#include "screens/review/sort_mode_header.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::testing {
namespace {

using app::ReviewTabKind;

// Adds tab selection and two button-kind checks to the review screen fixture. The tests open a
// review from a summary, look widgets up by object name and compare them with a table of cases.
// The ones that call open once per case look their widgets up again after it and keep no widget
// pointer from the case before.
class ReviewBarsTest : public ReviewScreenTest {
 public:
  // The state selects tabs by index, so the kind is first looked up in the lists. The result of
  // tab(kind) is dereferenced unchecked, so a review must be open and must have that tab. settle
  // comes last so that callers can read currentPage straight afterwards.
  void selectTab(ReviewTabKind kind) {
    state().selectTab(state().lists().tab(kind)->tabIndex);
    settle();
  }
  // The cast also gives null when no widget has that name, so false alone does not prove that the
  // button is of the other kind. Tests that expect false must first check that find returns a
  // widget.
  bool isIconButton(const QString& name) const { return qobject_cast<app::IconButton*>(find(name)) != nullptr; }
  bool isKitButton(const QString& name) const { return qobject_cast<app::KitButton*>(find(name)) != nullptr; }
};

// The two widths lie on either side of the limit: at 479 the five actions must be IconButtons, at
// 480 KitButtons. The clear button of the selection is an icon at both.
TEST_F(ReviewBarsTest, BelowFourHundredEightyPixelsTheActionsAreIconButtonsWithTooltips) {
  const struct {
    int width;
    bool icons;
  } cases[] = {{479, true}, {480, false}};
  const QString actions[] = {QStringLiteral("review.acceptAll"), QStringLiteral("review.clearPending"),
                             QStringLiteral("review.reviewAndCommit"), QStringLiteral("review.selectionKeep"),
                             QStringLiteral("review.selectionDelete")};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    bridge::ScanSummaryDto summary = everyKindOfPhoto();
    // One pending delete enables the commit and clear buttons; without it they are shown disabled,
    // which NoPendingDeletesDisablesBothButtons covers.
    summary.ungrouped.front().userDecision = "delete";
    open(summary, {}, {c.width, 700});
    for (const QString& name : actions) {
      SCOPED_TRACE(name.toStdString());
      // The order of the actions array matters here. The first three are checked with nothing
      // selected, then photo 31 is selected just before the keep button is looked up, and that
      // selection still stands for the delete button and for the clear button after the loop.
      if (name == QStringLiteral("review.selectionKeep")) {
        state().toggleSelected(photo(31), true);
        settle();
      }
      ASSERT_NE(find(name), nullptr);
      // Both kinds are checked, so a button that is neither an IconButton nor a KitButton fails at
      // either width.
      EXPECT_EQ(isIconButton(name), c.icons);
      EXPECT_EQ(isKitButton(name), !c.icons);
      if (c.icons) {
        EXPECT_FALSE(find(name)->toolTip().isEmpty());
      }
    }
    // The tooltip stands in for the label an icon button lacks. At 480 it must be empty, not
    // merely different.
    EXPECT_EQ(find(QStringLiteral("review.acceptAll"))->toolTip(),
              c.icons ? QStringLiteral("Accept all suggestions") : QString());
    EXPECT_TRUE(isIconButton(QStringLiteral("review.selectionClear"))) << "always an icon";
  }
}

// One header object goes through all the cases, so the third, 599 again, proves that it returns
// from one row to two and not only the other way.
TEST_F(ReviewBarsTest, TheListHeaderSharesOneRowFromSixHundredPixels) {
  const struct {
    int width;
    bool oneRow;
  } cases[] = {{599, false}, {600, true}, {599, false}};
  app::ListHeader header(new app::GroupingButton, new app::SortModeHeader(true));
  header.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // The size hint is read before the resize takes effect, so the height belongs to the width of
    // the previous case. The checks below compare only the places and widths of the two children,
    // not the header's own height.
    header.resize(c.width, header.sizeHint().height());
    settle();
    EXPECT_EQ(header.isOneRow(), c.oneRow);
    const QRect grouping = header.groupingButton()->geometry();
    const QRect sort = header.sortHeader()->geometry();
    if (c.oneRow) {
      // QRect::right() is the last pixel inside the rectangle, hence the minus one. For example, a
      // button at x 0 that is 200 wide has right 199, and a sort row starting at 208 leaves 208 -
      // 199 - 1 = 8 pixels between them.
      EXPECT_EQ(sort.left() - grouping.right() - 1, app::ListHeader::kRowGap);
      EXPECT_EQ(sort.top(), grouping.top());
    } else {
      // Strictly greater, because bottom() is still inside the grouping button: equal values would
      // mean that the two overlap by one pixel row. When stacked, each child takes the full 599
      // pixels.
      EXPECT_GT(sort.top(), grouping.bottom());
      EXPECT_EQ(grouping.width(), c.width);
      EXPECT_EQ(sort.width(), c.width);
    }
  }
}

// The similar tab's header gets the height of its arrangement at the width the grid gives it:
// stacked under 600 px, the grouping pill keeps its whole height above the sort row, also
// after the window narrowed from one where both shared a row.
TEST_F(ReviewBarsTest, TheGroupingPillKeepsItsHeightInEveryArrangement) {
  const struct {
    const char* name;
    QSize openedAt;
    QSize shownAt;
  } cases[] = {{"narrow", {479, 800}, {479, 800}},
               {"wide", {1024, 700}, {1024, 700}},
               {"narrowed after wide", {1024, 700}, {479, 800}},
               {"widened after narrow", {479, 800}, {1024, 700}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(everyKindOfPhoto(), {}, c.openedAt);
    selectTab(ReviewTabKind::similar);
    // The resize comes after the tab is selected, so in the last two cases a page already laid out
    // at the opening size has to rearrange itself. In the first two cases the size does not
    // change.
    resize(c.shownAt);
    auto* header = screen()->currentPage()->findChild<app::ListHeader*>();
    ASSERT_NE(header, nullptr);
    auto* pill = header->findChild<app::GroupingPill*>(QStringLiteral("review.grouping"));
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->height(), app::GroupingPill::kMinHeight);
    EXPECT_GE(header->sortHeader()->height(), header->sortHeader()->sizeHint().height());
    // The last pixel row inside a header of height 100 is 99, so the sort row's bottom may be at
    // most height - 1.
    EXPECT_LE(header->sortHeader()->geometry().bottom(), header->height() - 1) << "the sort row stays inside";
  }
}

// In a window 640 px wide the grouping pill shares its row with the sort row and keeps its
// text on one line in every locale, at every grouping level, count and sort mode: the sort row
// gives up its label's room first, and stays inside the header.
TEST_F(ReviewBarsTest, TheGroupingPillKeepsItsTextOnOneLineBesideTheSortRow) {
  for (const l10n::Locale& locale : tovrin::supportedLocales()) {
    const std::string name = l10n::localeName(locale);
    SCOPED_TRACE(name);
    // The locale is set before open, so the page is built with that language's texts. The level
    // names below are read from the same current localizations.
    app::appLocale().setValue(locale);
    open(everyKindOfPhoto(), {}, {640, 499});
    selectTab(ReviewTabKind::similar);
    auto* header = screen()->currentPage()->findChild<app::ListHeader*>();
    ASSERT_NE(header, nullptr);
    // Everything after this is about sharing a row. If the page left the header less than 600 of
    // the 640 pixels, the pill would stand alone and the checks would say nothing about the sort
    // row beside it, so the test stops here.
    ASSERT_TRUE(header->isOneRow());
    auto* pill = header->findChild<app::GroupingPill*>(QStringLiteral("review.grouping"));
    ASSERT_NE(pill, nullptr);
    const auto texts = app::currentLocalizations().catalogue();
    const QString levels[] = {app::catalogueText(texts->settingsConservativeLabel()),
                              app::catalogueText(texts->commonBalanced()),
                              app::catalogueText(texts->settingsAggressiveLabel()),
                              app::catalogueText(texts->sensitivityTileCustomLabel())};
    for (const QString& level : levels) {
      // The counts vary both wording and width: 1 takes the singular, 3 a plural that some
      // languages form differently from larger numbers, and 128 needs three digits.
      for (const std::int64_t count : {1, 3, 128}) {
        for (const app::ReviewSortMode mode : header->sortHeader()->modes()) {
          // The values go straight to the two widgets, so each combination is laid out without a
          // regrouping or a change to the settings. settle must follow before any geometry is
          // read.
          header->groupingButton()->setValues(level, count, false);
          header->sortHeader()->setValues(mode, false);
          settle();
          const std::string shown = pill->text().toStdString();
          // If the text wrapped, the join would put a slash between its lines and no longer equal
          // the full text. A shortened line would differ as well, so this one comparison covers
          // both.
          EXPECT_EQ(pill->shownLines().join(QLatin1Char('/')).toStdString(), pill->text().toStdString())
              << "beside " << app::SortModeHeader::labelFor(mode).toStdString() << ", pill " << pill->width() << " of "
              << pill->sizeHint().width();
          EXPECT_LE(header->sortHeader()->geometry().right(), header->width() - 1) << shown;
          const QRect menu = header->findChild<app::SortMenuButton*>(QStringLiteral("review.sort"))->geometry();
          const QRect direction = header->findChild<QWidget*>(QStringLiteral("review.sortDirection"))->geometry();
          // The direction button must start on the first pixel after the menu button, so spare
          // room in the row may not open a gap between the two.
          EXPECT_EQ(direction.left(), menu.right() + 1) << "the sort row's buttons stay together: " << shown;
        }
      }
    }
  }
}

TEST_F(ReviewBarsTest, SortMenusOfferThreeOrFourModesWithACheckOnTheCurrent) {
  const struct {
    ReviewTabKind tab;
    QStringList entries;
    QString checked;
  } cases[] = {
      {ReviewTabKind::exactDuplicates,
       {QStringLiteral("Date"), QStringLiteral("Potential space savings"), QStringLiteral("Group size")},
       QStringLiteral("Potential space savings")},
      {ReviewTabKind::similar,
       {QStringLiteral("Date"), QStringLiteral("Potential space savings"), QStringLiteral("Group size"),
        QStringLiteral("Most similar")},
       QStringLiteral("Potential space savings")},
  };
  open(everyKindOfPhoto());
  for (const auto& c : cases) {
    SCOPED_TRACE(app::reviewTabObjectName(c.tab).toStdString());
    selectTab(c.tab);
    // Searched below the current page because the exact and the similar tab each have a
    // SortModeHeader, and findChild on a common parent could return the one of the other tab.
    auto* header = screen()->currentPage()->findChild<app::SortModeHeader*>();
    ASSERT_NE(header, nullptr);
    QStringList entries;
    QStringList checked;
    for (QAction* entry : header->menu()->actions()) {
      entries << entry->text();
      if (entry->isChecked()) checked << entry->text();
    }
    EXPECT_EQ(entries, c.entries);
    // Comparing the whole list proves that exactly one entry is checked; a second checked entry
    // would make the lists differ.
    EXPECT_EQ(checked, QStringList{c.checked});
    EXPECT_EQ(find(QStringLiteral("review.sortDirection"))->property("key").toString(),
              QStringLiteral("reviewSortDirectionToggle"));
  }

  // Choosing a mode and turning the direction reach the state.
  selectTab(ReviewTabKind::similar);
  auto* header = screen()->currentPage()->findChild<app::SortModeHeader*>();
  // The action is triggered directly, without popping the menu up, which takes the same path to
  // the state as a click on the entry.
  header->menu()->findChild<QAction*>(QStringLiteral("review.sort.date"))->trigger();
  settle();
  EXPECT_EQ(state().settings().reviewSortMode, app::ReviewSortMode::date);
  EXPECT_EQ(header->menu()->findChild<QAction*>(QStringLiteral("review.sort.date"))->isChecked(), true);
  EXPECT_TRUE(state().settings().reviewSortAscending) << "date sorts oldest first";
  // The tooltip names both the order in force and the one a click leads to, so it has to change
  // with the setting. The check after the click reads it again for that reason.
  EXPECT_EQ(find(QStringLiteral("review.sortDirection"))->toolTip(),
            QStringLiteral("Ascending order. Click to switch to descending."));
  click(QStringLiteral("review.sortDirection"));
  EXPECT_FALSE(state().settings().reviewSortAscending);
  EXPECT_EQ(find(QStringLiteral("review.sortDirection"))->toolTip(),
            QStringLiteral("Descending order. Click to switch to ascending."));
}

TEST_F(ReviewBarsTest, NoPendingDeletesDisablesBothButtons) {
  const struct {
    const char* name;
    // No value leaves the photo undecided, and since everyKindOfPhoto brings no delete mark of its
    // own, the bar then counts 0. "delete" brings it to exactly 1, which also takes the singular
    // text.
    std::optional<std::string> mark;
    QString text;
    bool enabled;
  } cases[] = {
      {"none pending", std::nullopt, QStringLiteral("No pending deletes"), false},
      {"one pending", "delete", QStringLiteral("1 pending delete"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bridge::ScanSummaryDto summary = everyKindOfPhoto();
    summary.ungrouped.front().userDecision = c.mark;
    open(summary);
    EXPECT_EQ(find<app::PendingCommitBar>(QStringLiteral("review.pendingBar"))->summaryText(), c.text);
    EXPECT_EQ(find(QStringLiteral("review.reviewAndCommit"))->isEnabled(), c.enabled);
    EXPECT_EQ(find(QStringLiteral("review.clearPending"))->isEnabled(), c.enabled);
  }
}

TEST_F(ReviewBarsTest, TheGroupingButtonShowsTheLevelAndOpensTheSheet) {
  open(everyKindOfPhoto());
  selectTab(ReviewTabKind::similar);
  auto* grouping = find<app::GroupingButton>(QString());
  grouping = screen()->currentPage()->findChild<app::GroupingButton*>();
  ASSERT_NE(grouping, nullptr);
  EXPECT_EQ(grouping->text(), QStringLiteral("Grouping: Balanced · 1 group"));
  EXPECT_FALSE(grouping->isBusy());
  click(QStringLiteral("review.grouping"));
  EXPECT_NE(find(QStringLiteral("review.groupingSheet")), nullptr);
}

TEST_F(ReviewBarsTest, AcceptAllDialogOffersTheTabLineOnlyWhenThatTabWouldChange) {
  const struct {
    const char* name;
    ReviewTabKind tab;
    bool tabLine;
    QString button;  // pressed
    // The ids that must have reached the library, in ascending order. Empty means that the answer
    // stored nothing.
    std::vector<std::int64_t> stored;
  } cases[] = {
      {"the similar tab would change: this tab only",
       ReviewTabKind::similar,
       true,
       QStringLiteral(".thisTab"),
       {21, 22, 23}},
      {"the everything-else tab would not: everywhere",
       ReviewTabKind::everythingElse,
       false,
       QStringLiteral(".everywhere"),
       {11, 12, 21, 22, 23}},
      {"cancelled", ReviewTabKind::similar, true, QStringLiteral(".cancel"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bridge::ScanSummaryDto summary;
    // Each undecided group suggests keep for its keeper and delete for the rest: 11 and 21 keep,
    // 12, 22 and 23 delete, which gives the 2 and 3 of the everywhere line. The similar group
    // alone gives 1 and 2. The ungrouped 51 and 52 get no suggestion, so the everything-else tab
    // has nothing to offer.
    summary.groups = {exactGroup(1, {photo(11, {.keeper = true}), photo(12)}),
                      similarGroup(2, {photo(21, {.keeper = true}), photo(22), photo(23)})};
    summary.ungrouped = {photo(51), photo(52)};
    open(summary);
    selectTab(c.tab);
    click(QStringLiteral("review.acceptAll"));
    ASSERT_NE(find(QStringLiteral("review.acceptAllDialog")), nullptr);
    // The line and its button must come and go together: a button without the line would offer a
    // choice whose effect is not shown.
    EXPECT_EQ(find(QStringLiteral("review.acceptAllDialog.tabLine")) != nullptr, c.tabLine);
    EXPECT_EQ(find(QStringLiteral("review.acceptAllDialog.thisTab")) != nullptr, c.tabLine);
    EXPECT_EQ(find<QLabel>(QStringLiteral("review.acceptAllDialog.everywhereLine"))->text(),
              QStringLiteral("Everywhere: 2 photos Keep, 3 photos pending delete"));
    if (c.tabLine) {
      EXPECT_EQ(find<QLabel>(QStringLiteral("review.acceptAllDialog.tabLine"))->text(),
                QStringLiteral("Similar: 1 photo Keep, 2 photos pending delete"));
    }
    click(QStringLiteral("review.acceptAllDialog") + c.button);
    EXPECT_EQ(find(QStringLiteral("review.acceptAllDialog")), nullptr);
    std::vector<std::int64_t> stored;
    for (const auto& [id, mark] : fakes().libraryFake.decisions) stored.push_back(id);
    // Sorted so that the comparison does not depend on the order in which the fake keeps its
    // decisions.
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, c.stored);
  }
}

TEST_F(ReviewBarsTest, ClearDialogAnswersTrueOnlyForClearAll) {
  const struct {
    const char* name;
    // The test is passed in as a parameter because the lambdas in the table capture nothing.
    std::function<void(ReviewBarsTest&)> answer;
    bool cleared;
  } cases[] = {
      {"clear all", [](ReviewBarsTest& t) { t.click(QStringLiteral("review.clearPendingDialog.confirm")); }, true},
      {"cancel", [](ReviewBarsTest& t) { t.click(QStringLiteral("review.clearPendingDialog.cancel")); }, false},
      {"escape",
       [](ReviewBarsTest& t) {
         // Escape closes the dialog without pressing a button and must still produce an answer,
         // false. The settle lets the waiting coroutine take that answer before the checks run.
         QTest::keyClick(t.find(QStringLiteral("review.clearPendingDialog")), Qt::Key_Escape);
         t.settle();
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(everyKindOfPhoto());
    // Starts without a value, so a dialog that closes without ever answering fails the check
    // instead of passing for false.
    std::optional<bool> answered;
    // The opener and the result are parameters and not captures, because a coroutine keeps its
    // parameters in its own frame while captures live in the lambda object. out refers to
    // answered, which lasts until the end of the case, after the dialog has been answered.
    auto asking = [](QWidget* opener, std::optional<bool>& out) -> QCoro::Task<> {
      auto dialog = app::confirmClearPendingDeletes(opener, 3);
      out = co_await dialog;
    };
    // Started without waiting: the task ends only once the dialog is answered, and the answer
    // comes from this same function further down. Waiting for it here would never end.
    app::detach(asking(screen(), answered));
    settle();
    ASSERT_NE(find(QStringLiteral("review.clearPendingDialog")), nullptr);
    c.answer(*this);
    EXPECT_EQ(answered, std::optional<bool>(c.cleared));
    EXPECT_EQ(find(QStringLiteral("review.clearPendingDialog")), nullptr);
  }
}

}  // namespace
}  // namespace tovrin::testing
