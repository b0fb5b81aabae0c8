// The reviews a scan summary opens, real ones with the real commit hand-over over the shell's
// fakes: a review opened again leaves out the photos an earlier review of the summary
// committed (its lists, tab counts and pending deletions), also those a commit moved after its
// review had closed.
#include <QPointer>

#include "app/screens/review/review_screen_fixture.h"
#include "app/screens/scan_summary/scan_summary_test_fixture.h"
#include "screens/commit/after_commit_prompts.h"
#include "screens/commit/commit_hand_over.h"
#include "screens/review/review_tab_bar.h"
#include "services/settings/preferences.h"
#include "services/settings/preferences_store.h"
#include "widgets/space_freed_dialog.h"

namespace tovrin::testing {
namespace {

class SummaryReviewsTest : public ScanSummaryTest {
 protected:
  SummaryReviewsTest() {
    // The Trash was explained before: no dialog stands between a commit and the review.
    awaitTask(app::Preferences::batch([](app::PreferencesStore& store) {
      QStringList seen;
      for (const auto variant : {app::SpaceFreedVariant::desktopFolder, app::SpaceFreedVariant::systemTrash}) {
        seen.append(app::spaceFreedVariantName(variant));
      }
      store.setValue(app::kSpaceFreedSeenKey, seen);
    }));
    parts_.reviewPage = [this](const app::ScanSummaryRequest& request, const app::AppSettings& settings,
                               std::shared_ptr<app::CommittedPhotos> committed) {
      app::ReviewScreenSlots review;
      review.commitFlow = app::commitHandOverFor(std::make_shared<app::NotShownAfterCommitPrompts>());
      return new app::ReviewScreen(*fakes_, request.summary, settings,
                                   app::ReviewScan{.roots = request.roots, .committed = std::move(committed)},
                                   std::move(review));
    };
    open(folderRequest(everyKindOfPhoto()), parts_);
  }

  app::ReviewScreen* review() const { return qobject_cast<app::ReviewScreen*>(navigator_->topPage()); }
  app::ReviewScreen* openReview() {
    click("summary.reviewPhotos");
    app::ReviewScreen* opened = review();
    EXPECT_NE(opened, nullptr) << "Review Photos opened no review";
    return opened;
  }
  void markDelete(app::ReviewScreen* screen, std::initializer_list<std::int64_t> ids) {
    for (const std::int64_t id : ids) awaitTask(screen->state().setDecision(photo(id), app::PhotoAction::delete_));
    settle();
  }
  QString tabLabel(const char* name) const {
    auto* tabs = find<app::ReviewTabBar>(QStringLiteral("review.tabBar"));
    if (tabs == nullptr) return QStringLiteral("<no tab bar>");
    const int index = tabs->indexOfName(QLatin1String(name));
    return index < 0 ? QStringLiteral("<no tab>") : tabs->tabText(index);
  }
  // Back to the summary from the review or the commit screen over it.
  void leaveReview() {
    for (int page = 0; page < 2 && navigator_->topPage() != screen_; ++page) navigator_->pop();
    settle();
    EXPECT_EQ(navigator_->topPage(), screen_) << "the summary is on top again";
  }

  app::ScanSummarySlots parts_;
};

TEST_F(SummaryReviewsTest, AReviewOpenedAgainLeavesOutWhatAnEarlierOneCommitted) {
  const QPointer<app::ReviewScreen> first = openReview();
  ASSERT_NE(first, nullptr);
  markDelete(first, {52, 31, 22});
  EXPECT_EQ(tabLabel("review.tab.screenshots"), QStringLiteral("Screenshots (2)"));
  click("review.reviewAndCommit");
  click("commit.commit");
  ASSERT_EQ(review(), first) << "the emptied commit screen closed";
  leaveReview();
  ASSERT_TRUE(first.isNull()) << "the review that committed is gone";

  app::ReviewScreen* again = openReview();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->state().hiddenIds(), (QSet<std::int64_t>{52, 31, 22}));
  EXPECT_EQ(again->state().pendingDeleteCount(), 0);
  EXPECT_EQ(tabLabel("review.tab.screenshots"), QStringLiteral("Screenshots (1)"));
  EXPECT_EQ(tabLabel("review.tab.similar"), QStringLiteral("Similar (2)"));
  EXPECT_EQ(tabLabel("review.tab.everythingElse"), QStringLiteral("Everything else (1)"));
  const app::ReviewTab* everythingElse = again->state().lists().tab(app::ReviewTabKind::everythingElse);
  ASSERT_NE(everythingElse, nullptr);
  EXPECT_EQ(everythingElse->flatPhotos.size(), 1u);

  // A commit that goes on after its review was left still counts for the next review.
  markDelete(again, {51});
  click("review.reviewAndCommit");
  fakes_->commitFake.hold.hold();
  click("commit.commit");
  leaveReview();
  fakes_->commitFake.hold.release();
  settle();
  ASSERT_EQ(fakes_->commitFake.moved, (QList<qint64>{52, 31, 22, 51}));

  app::ReviewScreen* third = openReview();
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->state().hiddenIds().contains(51));
  const app::ReviewTab* emptied = third->state().lists().tab(app::ReviewTabKind::everythingElse);
  ASSERT_NE(emptied, nullptr);
  EXPECT_TRUE(emptied->flatPhotos.empty()) << "both photos of the tab were committed";
}

}  // namespace
}  // namespace tovrin::testing
