// The scan summary's content through its real widgets over fake services: the breakdown rows
// with their values and percents, the bursts row following the settings reloaded after the
// settings page, the skipped files with and without details (a long list opens at once), the
// rows of unreadable, kept and online-only files, the coverage banner and its follow-up, the
// usage notice, a scan without photos, and the back arrow that pops nothing.
#include <QAbstractScrollArea>
#include <QLabel>

#include "app/screens/scan_summary/scan_summary_test_fixture.h"
#include "app/screens/scan_summary/summary_fixtures.h"
#include "packages/ui_kit/chip.h"
#include "packages/ui_kit/kit_button.h"
#include "screens/scan_summary/savings_card.h"
#include "screens/scan_summary/skipped_files_list.h"
#include "screens/scan_summary/stat_row.h"
#include "utils/uncaught_async_error.h"
#include "widgets/empty_state_view.h"

namespace tovrin::app {
namespace {

using testing::mixedSummary;
using testing::photosOf;

class ScanSummaryScreenTest : public testing::ScanSummaryTest {
 public:
  // The breakdown row whose label is `label`, or null.
  StatRow* row(const QString& label) const {
    // The search covers the whole navigator and does not ask whether a row is visible, so rows of
    // a closed breakdown are found too. It compares the shown text, so it depends on the language
    // in use.
    for (StatRow* row : navigator_->findChildren<StatRow*>()) {
      auto* shown = row->findChild<QLabel*>(QStringLiteral("statRow.label"));
      if (shown && shown->text() == label) return row;
    }
    return nullptr;
  }
  QString rowValue(const QString& label) const {
    StatRow* found = row(label);
    return found ? found->valueText() : QStringLiteral("<no row>");
  }
};

TEST_F(ScanSummaryScreenTest, BreakdownRowsNameGroupsPhotosAndShares) {
  bridge::ScanSummaryDto summary = mixedSummary();
  // A count above zero adds the part in brackets to the exact duplicates; the second opening sets
  // it back to zero and the brackets go.
  summary.earlierScanMatches = 3;
  open(folderRequest(summary));
  click("summary.breakdownToggle");
  EXPECT_TRUE(screen_->findChild<SavingsCard*>()->isExpanded());
  EXPECT_EQ(rowValue(QStringLiteral("Exact duplicates")), QStringLiteral("1 group · 3 photos (3 from earlier scans)"));
  // Bursts are not split by default, so the one burst group of 3 photos joins the one similar
  // group of 2.
  EXPECT_EQ(rowValue(QStringLiteral("Similar photos")), QStringLiteral("2 groups · 5 photos"))
      << "bursts count as similar";
  EXPECT_EQ(row(QStringLiteral("Bursts")), nullptr);
  EXPECT_EQ(rowValue(QStringLiteral("Screenshots")), QStringLiteral("1 photo"));
  EXPECT_EQ(rowValue(QStringLiteral("Low quality (blurry, over/under-exposed, etc.)")), QStringLiteral("1 photo"));
  EXPECT_EQ(rowValue(QStringLiteral("Everything else")), QStringLiteral("1 photo · no action suggested"));
  // 80 / 1360 is 5.88%, rounded to one decimal. The same 1360 bytes are the 1.3 KB of the
  // headline.
  EXPECT_EQ(row(QStringLiteral("Exact duplicates"))->shareText(), QStringLiteral("5.9%")) << "80 of 1,360 bytes";
  EXPECT_EQ(row(QStringLiteral("Similar photos"))->shareText(), QStringLiteral("10%"));
  // These photos have no suggested savings, so there is no share to show; the row has no percent
  // at all rather than 0%.
  EXPECT_EQ(row(QStringLiteral("Everything else"))->shareText(), std::nullopt);
  EXPECT_EQ(find<QLabel>(QStringLiteral("summary.headline"))->text(),
            QStringLiteral("11 photos scanned (1.3 KB) in 0:02"));

  summary.earlierScanMatches = 0;
  // The breakdown stays closed this time; its row can be read all the same.
  open(folderRequest(summary));
  EXPECT_EQ(rowValue(QStringLiteral("Exact duplicates")), QStringLiteral("1 group · 3 photos"));
}

TEST_F(ScanSummaryScreenTest, NothingScannedShowsNoRowPercentAndTinySavingsShowTheirFloor) {
  bridge::ScanSummaryDto empties;
  // One photo of zero bytes: there is a photo, so the usual summary appears, but the total that
  // shares are divided by is zero.
  empties.ungrouped = photosOf(1, {0});
  empties.totalPhotos = 1;
  open(folderRequest(empties));
  ASSERT_NE(row(QStringLiteral("Exact duplicates")), nullptr);
  EXPECT_EQ(row(QStringLiteral("Exact duplicates"))->shareText(), std::nullopt);
  EXPECT_TRUE(all(QStringLiteral("summary.categoryChip")).isEmpty());

  // Rows and chips divide by different totals. The screenshot's 5 bytes are 0.05% of the 10,000
  // scanned, shown as <0.1% in its row, but 0.5% of the 1,000 that could be saved, shown as <1% on
  // its chip. The other 995 bytes are 99.5% of the savings and round to 100%.
  bridge::ScanSummaryDto tiny;
  tiny.screenshots = photosOf(1, {5});
  tiny.unusable = photosOf(10, {995});
  tiny.ungrouped = photosOf(20, {9000});
  open(folderRequest(tiny));
  EXPECT_EQ(row(QStringLiteral("Screenshots"))->shareText(), QStringLiteral("<0.1%"));
  QStringList chips;
  for (Chip* chip : all<Chip>(QStringLiteral("summary.categoryChip")))
    chips << chip->text() + u' ' + chip->trailingText();
  EXPECT_EQ(chips, (QStringList{"Screenshots <1%", "Low quality 100%"}));
}

TEST_F(ScanSummaryScreenTest, AScanWithoutPhotosSaysSoAndOffersNoReview) {
  // Unreadable and kept files are not photos of the summary, so they do not bring back the usual
  // page, yet their rows must remain to explain why it is empty.
  const struct {
    const char* name;
    int decodeErrors;
    int keptExcluded;
    const char* extraRow;  // a row that still explains what the scan left out
  } cases[] = {
      {"nothing at all", 0, 0, ""},
      {"only unreadable files", 2, 0, "Skipped"},
      {"only photos kept earlier", 0, 3, "Photos already marked Keep are hidden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bridge::ScanSummaryDto summary;
    summary.decodeErrors = c.decodeErrors;
    summary.previouslyKeptExcluded = c.keptExcluded;
    open(folderRequest(summary));
    auto* empty = find<EmptyStateView>(QStringLiteral("summary.noPhotos"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->title(), QStringLiteral("No photos found"));
    EXPECT_EQ(empty->detail(), QStringLiteral("This scan found nothing to review. Go back to choose other folders."));
    EXPECT_EQ(find(QStringLiteral("summary.headline")), nullptr);
    EXPECT_EQ(screen_->findChild<SavingsCard*>(), nullptr) << "no chart of nothing";
    EXPECT_EQ(find(QStringLiteral("summary.reviewPhotos")), nullptr) << "no review of nothing";
    // An empty name marks the case without an extra row. Only there is the message alone on the
    // page, so only there is its position checked.
    if (*c.extraRow) {
      EXPECT_NE(row(QString::fromUtf8(c.extraRow)), nullptr);
    } else {
      // It stands in the middle of the page, as the other pages' empty states do, not at its top.
      auto* page = find<QAbstractScrollArea>(QStringLiteral("summary.scroll"))->viewport();
      // The centre is mapped into the viewport, so it is measured against the visible height and
      // not against the scrolled content.
      const int middle = empty->mapTo(page, empty->rect().center()).y();
      EXPECT_NEAR(middle, page->height() / 2, 24) << "page " << page->height() << " high";
    }
  }

  // One photo is enough for the usual summary.
  bridge::ScanSummaryDto one;
  // This photo is ungrouped and offers no savings, so it is a photo that brings the review button,
  // not something to save.
  one.ungrouped = photosOf(1, {100});
  one.totalPhotos = 1;
  open(folderRequest(one));
  EXPECT_EQ(find(QStringLiteral("summary.noPhotos")), nullptr);
  EXPECT_NE(find(QStringLiteral("summary.headline")), nullptr);
  EXPECT_NE(find(QStringLiteral("summary.reviewPhotos")), nullptr);
}

TEST_F(ScanSummaryScreenTest, SettingsReloadedAfterTheSettingsPageSplitTheBursts) {
  open(folderRequest(mixedSummary()));
  // Four chips while bursts count as similar.
  EXPECT_EQ(all(QStringLiteral("summary.categoryChip")).size(), 4);
  // The stored settings change behind the page's back. It picks them up only because closing the
  // settings page makes it load them again.
  fakes_->settingsFake.stored.splitBurstsTab = true;
  click("nav.settings");
  ASSERT_TRUE(find(QStringLiteral("settings.page")));
  navigator_->pop();
  settle();
  EXPECT_TRUE(screen_->settings().splitBurstsTab);
  // The 2 groups and 5 photos of similar photos divide into 1 group of 3 and 1 group of 2; no
  // photo is lost or counted twice.
  EXPECT_EQ(rowValue(QStringLiteral("Bursts")), QStringLiteral("1 group · 3 photos"));
  EXPECT_EQ(rowValue(QStringLiteral("Similar photos")), QStringLiteral("1 group · 2 photos"));
  EXPECT_EQ(all(QStringLiteral("summary.categoryChip")).size(), 5);
  EXPECT_EQ(screen_->figures().exact.savingsBytes, 80) << "unchanged by the split";
}

TEST_F(ScanSummaryScreenTest, TheReviewOpensAndItsClosingReloadsTheSettings) {
  std::vector<std::pair<ScanSummaryRequest, AppSettings>> reviews;
  ScanSummarySlots parts;
  parts.reviewPage = [&reviews](const ScanSummaryRequest& request, const AppSettings& settings,
                                std::shared_ptr<CommittedPhotos>) {
    reviews.emplace_back(request, settings);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("review.page"));
    return page;
  };
  for (const bool placeholder : {true, false}) {
    SCOPED_TRACE(placeholder ? "placeholder" : "review");
    fakes_ = std::make_unique<testing::FakeAppServices>();
    ScanSummaryRequest request = folderRequest(mixedSummary());
    request.pickedFolder = QStringLiteral("Camera");
    open(request, placeholder ? ScanSummarySlots{} : parts);
    // The setting changes after the summary opened, and the trip to the settings page loads it.
    // The review must then receive this value and not the one the request was made with.
    fakes_->settingsFake.stored.hideEverythingElseTab = true;
    click("nav.settings");
    navigator_->pop();
    settle();
    click("summary.reviewPhotos");
    EXPECT_FALSE(topSummary()) << "the review stands over the summary";
    EXPECT_EQ(static_cast<bool>(find(QStringLiteral("review.placeholderPage"))), placeholder);
    // Changed while the review is open, so only a load after its closing can bring it to the
    // summary.
    fakes_->settingsFake.stored.splitBurstsTab = true;
    if (placeholder) {
      click("nav.back");
    } else {
      navigator_->pop();
      settle();
    }
    EXPECT_EQ(topSummary(), screen_);
    EXPECT_TRUE(screen_->settings().splitBurstsTab) << "loaded again after the review";
    // The summary itself has not been popped: closing the review is not an answer to whoever
    // opened the summary.
    EXPECT_FALSE(answered_);
  }
  // Only the second round had the slot; the placeholder round must not have called it.
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(reviews[0].first.roots, (QStringList{"/photos/a", "/photos/b"}));
  EXPECT_EQ(reviews[0].first.pickedFolder, QStringLiteral("Camera"));
  EXPECT_EQ(reviews[0].first.summary.totalPhotos, 11);
  EXPECT_TRUE(reviews[0].second.hideEverythingElseTab) << "the current settings, not the scan's";
}

TEST_F(ScanSummaryScreenTest, SkippedFilesListWithDetailsAndWithout) {
  bridge::ScanSummaryDto summary = mixedSummary();
  // A count without details still gets its row, but there is nothing to unfold.
  summary.decodeErrors = 2;
  open(folderRequest(summary));
  ASSERT_TRUE(find(QStringLiteral("summary.skippedRow")));
  EXPECT_EQ(find<StatRow>(QStringLiteral("summary.skippedRow"))->valueText(),
            QStringLiteral("2 files couldn’t be read"));
  EXPECT_FALSE(find(QStringLiteral("summary.skippedToggle"))) << "no details, no toggle";

  // Enough entries that building a widget for each would be felt. The list shows them through a
  // model, so its height can stay bounded while the row count is the full number.
  constexpr int kMany = 20000;
  for (int i = 0; i < kMany; ++i) {
    summary.decodeErrorDetails.push_back({"/photos/broken/file" + std::to_string(i) + ".jpg", "not a JPEG"});
  }
  summary.decodeErrors = kMany;
  open(folderRequest(summary));
  // The list does not appear until it is asked for, and the button's text follows its state in
  // both directions.
  EXPECT_FALSE(find(QStringLiteral("summary.skippedFiles")));
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("summary.skippedToggle"))->text(), QStringLiteral("Show which files"));
  click("summary.skippedToggle");
  auto* list = find<SkippedFilesList>(QStringLiteral("summary.skippedFiles"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->model()->rowCount(), kMany);
  // The row shows the bare file name and a plain sentence. The full path and the decoder's own
  // words are kept for the tooltip.
  EXPECT_EQ(list->model()->index(7, 0).data().toString(), QStringLiteral("file7.jpg"));
  EXPECT_EQ(list->model()->index(7, 0).data(SkippedFilesModel::kMessageRole).toString(),
            QStringLiteral("This file is damaged or isn’t the kind of photo its name says."));
  EXPECT_EQ(list->model()->index(7, 0).data(Qt::ToolTipRole).toString(),
            QStringLiteral("/photos/broken/file7.jpg\nnot a JPEG"));
  EXPECT_LE(list->height(), SkippedFilesList::kMaxHeight);
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("summary.skippedToggle"))->text(), QStringLiteral("Hide files"));
  click("summary.skippedToggle");
  EXPECT_FALSE(find(QStringLiteral("summary.skippedFiles")));
}

TEST_F(ScanSummaryScreenTest, LeftOutFilesHaveTheirRows) {
  bridge::ScanSummaryDto summary = mixedSummary();
  // Files that lack a codec are counted apart from the unreadable ones and have a row of their
  // own, even though the wording is the same.
  summary.heicCodecMissing = 1;
  summary.previouslyKeptExcluded = 4;
  summary.dehydratedSkipped = 2;
  // Exactly three times 1024 × 1024 bytes, which gives the 3.0 MB expected below.
  summary.dehydratedSkippedBytes = 3 * 1024 * 1024;
  open(folderRequest(summary));
  EXPECT_EQ(find<StatRow>(QStringLiteral("summary.codecRow"))->valueText(), QStringLiteral("1 file couldn’t be read"));
  EXPECT_TRUE(find<StatRow>(QStringLiteral("summary.keptRow"))
                  ->valueText()
                  .startsWith(QStringLiteral("4 photos from an earlier session")));
  EXPECT_EQ(find<StatRow>(QStringLiteral("summary.cloudRow"))->valueText(),
            QStringLiteral("2 files (3.0 MB) are stored online only and weren’t scanned."));
  EXPECT_TRUE(isEnabled(QStringLiteral("summary.showKeptPhotos")));
  EXPECT_TRUE(isEnabled(QStringLiteral("summary.downloadCloudFiles")));
  EXPECT_FALSE(find(QStringLiteral("summary.coverage"))) << "a folder scan has no banner";
}

// The action under a left-out row reads as part of it: the button's label starts where the
// row's text starts, past the row's icon, not a text button's padding further right.
TEST_F(ScanSummaryScreenTest, TheActionsUnderLeftOutRowsStartWhereTheirRowsTextStarts) {
  // All three kinds of left-out files at once, with details for the unreadable one, because its
  // button exists only then.
  bridge::ScanSummaryDto summary = mixedSummary();
  summary.decodeErrors = 1;
  summary.decodeErrorDetails = {{"/photos/broken.jpg", "not a JPEG"}};
  summary.previouslyKeptExcluded = 4;
  summary.dehydratedSkipped = 2;
  summary.dehydratedSkippedBytes = 3 * 1024 * 1024;
  open(folderRequest(summary));
  const struct {
    const char* row;
    const char* action;
  } cases[] = {{"summary.skippedRow", "summary.skippedToggle"},
               {"summary.keptRow", "summary.showKeptPhotos"},
               {"summary.cloudRow", "summary.downloadCloudFiles"}};
  for (const auto& shown : cases) {
    SCOPED_TRACE(shown.action);
    auto* row = find<StatRow>(QString::fromLatin1(shown.row));
    auto* action = find(QString::fromLatin1(shown.action));
    ASSERT_TRUE(row && action);
    auto* text = row->findChild<QLabel*>(QStringLiteral("statRow.label"));
    // The label and the button sit in different widgets, so both positions are mapped to the
    // screen before they are compared.
    const int textLeft = text->mapTo(screen_, QPoint()).x();
    // The button's label begins kTextPadding inside its left edge, so the button itself must start
    // that far to the left of the row's text.
    EXPECT_EQ(action->mapTo(screen_, QPoint()).x() + KitButton::kTextPadding, textLeft);
  }
}

TEST_F(ScanSummaryScreenTest, ALibraryScanReportsOnlineOnlyPhotosInItsBannerWhichChoosesTheScope) {
  bridge::ScanSummaryDto summary = mixedSummary();
  // In a folder scan a count like this gives the cloud row. In a library scan the banner takes it
  // over, and showing both would report the same photos twice.
  summary.dehydratedSkipped = 6;
  ScanSummaryRequest request = folderRequest(summary);
  request.scanSource = ScanSource::applePhotos;
  request.dates = ScanDates::preset(ScanDatePreset::everything);
  open(request);
  ASSERT_TRUE(find(QStringLiteral("summary.coverage")));
  EXPECT_EQ(find<QLabel>(QStringLiteral("summary.coverageHeadline"))->text(),
            QStringLiteral("Scanned the 11 photos on this device"));
  EXPECT_FALSE(find(QStringLiteral("summary.cloudRow"))) << "the banner reports them instead";
  click("summary.chooseMore");
  EXPECT_TRUE(answered_);
  EXPECT_EQ(followUp_, ScanSummaryFollowUp::chooseScope);

  // With the online-only count at zero the banner goes as well, so it depends on what was left out
  // and not on the source alone. The request holds its own summary, which therefore has to be set
  // again.
  summary.dehydratedSkipped = 0;
  request.summary = summary;
  open(request);
  EXPECT_FALSE(find(QStringLiteral("summary.coverage"))) << "everything scanned, nothing left out";
}

TEST_F(ScanSummaryScreenTest, TheUsageNoticeHidesAtOnceAlsoWhenItsAnswerCannotBeStored) {
  // The last case fails to store the answer to OK: the notice must still go, and counting stays on
  // as it was.
  const struct {
    const char* button;
    bool fails;
    bool countingAfter;
  } cases[] = {
      {"summary.usageNoticeOk", false, true},
      {"summary.usageNoticeTurnOff", false, false},
      {"summary.usageNoticeOk", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.fails ? " failing" : ""));
    fakes_ = std::make_unique<testing::FakeAppServices>();
    fakes_->usageFake.noticeDue = true;
    fakes_->usageFake.on = true;
    if (c.fails) fakes_->usageFake.failAnswers = std::make_exception_ptr(std::runtime_error("store is read-only"));
    open(folderRequest(mixedSummary()));
    ASSERT_TRUE(find(QStringLiteral("summary.usageNotice")));
    fakes_->usageFake.noticeDue = false;  // read once: a later change does not show or hide it
    // The failure is not the screen's to show: it goes to the handler of unawaited work.
    int unhandled = 0;
    // The handler is global and refers to the local counter, so the previous one is put back
    // before the counter goes out of scope. The failure has to arrive within the click for it to
    // be counted.
    const UncaughtAsyncErrorHandler previous =
        setUncaughtAsyncErrorHandler([&unhandled](std::exception_ptr) { ++unhandled; });
    click(QString::fromLatin1(c.button));
    setUncaughtAsyncErrorHandler(previous);
    EXPECT_FALSE(find(QStringLiteral("summary.usageNotice")));
    EXPECT_EQ(fakes_->usageFake.on, c.countingAfter);
    // A failed answer is reported exactly once, and a stored one not at all.
    EXPECT_EQ(unhandled, c.fails ? 1 : 0);
  }
}

TEST_F(ScanSummaryScreenTest, AnotherLanguageChangesEveryText) {
  open(folderRequest(mixedSummary()));
  // The page stays open while the language changes, so its existing labels have to be updated in
  // place.
  appLocale().setValue(l10n::parseLocale("de"));
  settle();
  // The expected texts come from the catalogue now in use, so the test does not repeat any
  // translation.
  const auto german = currentLocalizations().catalogue();
  EXPECT_EQ(find<QLabel>(QStringLiteral("summary.title"))->text(), tr(german->scanSummaryScreenTitle()));
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("summary.reviewPhotos"))->text(),
            tr(german->scanSummaryScreenReviewPhotosButton()));
  // Only the sentence around them changes: the size and the time are expected in the same form as
  // in English.
  EXPECT_EQ(find<QLabel>(QStringLiteral("summary.headline"))->text(),
            tr(german->scanSummaryScreenScannedSummary(11, "1.3 KB", "0:02")));
}

TEST_F(ScanSummaryScreenTest, TheBackArrowPopsNothing) {
  open(folderRequest(mixedSummary()));
  click("nav.back");
  // The caller is answered, but with no follow-up, so it has nothing to run afterwards.
  EXPECT_TRUE(answered_);
  EXPECT_EQ(followUp_, std::nullopt);
}

}  // namespace
}  // namespace tovrin::app
