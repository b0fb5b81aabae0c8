// The review screen's Review & Commit and Clear through the real commit hand-over, by clicks
// on the real widgets over the shell's fakes: the commit screen with the review's pending
// deletes, a commit that hides them and leads to the space-freed explanation or the prompts,
// the tab counts after a commit, Clear with its question, and a review closed while either
// waits; then the real prompts after a commit where the hand-over shows them.
#include "screens/commit/commit_hand_over.h"

#include <gtest/gtest.h>

#include "app/screens/review/review_screen_fixture.h"
#include "screens/commit/commit_review_screen.h"
#include "screens/commit/widget_after_commit_prompts.h"
#include "screens/review/review_tab_bar.h"
#include "services/settings/preferences.h"
#include "services/settings/preferences_store.h"
#include "support/byte_units.h"
#include "support/ui_wait.h"
#include "widgets/space_freed_dialog.h"

namespace tovrin::testing {
namespace {

using namespace std::chrono_literals;

// The prompts after a commit as the test scripts them, with what each was asked.
class ScriptedPrompts final : public app::AfterCommitPrompts {
 public:
  struct Asked {
    QWidget* screen;
    qint64 bytes;
    qint64 photos;
  };

  // The ask is recorded before the answer is given, so a test can count it whatever the answer.
  // With the default `shareShows` of false the hand-over goes on to the tidy offer.
  QCoro::Task<bool> maybeShowSharePrompt(QWidget* screen, qint64 bytes, qint64 photos) override {
    shares.push_back({screen, bytes, photos});
    co_return shareShows;
  }
  // A cadence returned here is taken into the review's settings by the hand-over; the default of
  // no value stands for an offer the user turned down.
  QCoro::Task<std::optional<app::TidyReminderCadence>> maybeOfferTidyReminder(QWidget* screen, qint64 bytes,
                                                                              qint64 photos) override {
    tidyOffers.push_back({screen, bytes, photos});
    co_return tidyAnswer;
  }
  // Counts the offer and drops both arguments, so tests with these prompts can tell how often a
  // report was offered but not for which error.
  QCoro::Task<> offerCommitFailureReport(QWidget*, std::exception_ptr) override {
    ++failureReports;
    co_return;
  }

  bool shareShows = false;
  std::optional<app::TidyReminderCadence> tidyAnswer;
  std::vector<Asked> shares;
  std::vector<Asked> tidyOffers;
  int failureReports = 0;
};

// The scripted prompts are shared with the hand-over, so a test may change their answers between
// two commits of the same review, and may still read them after the review is closed.
class CommitHandOverTest : public ReviewScreenTest {
 protected:
  // The flow is set here because the review screen is made later, by `open`. The `prompts` member
  // has its initial value before this body runs, so the hand-over gets a real object and not an
  // empty pointer.
  CommitHandOverTest() {
    // A subclass may replace this flow in its own constructor, which runs after this one.
    commitFlowInstead = app::commitHandOverFor(prompts);
    // Every test starts on an installation that has explained nothing yet.
    awaitTask(app::Preferences::batch([](app::PreferencesStore& store) { store.remove(app::kSpaceFreedSeenKey); }));
  }

  // A review of every kind of photo, `ids` marked delete in this order.
  void openMarking(std::initializer_list<std::int64_t> ids) {
    open(everyKindOfPhoto());
    markDelete(ids);
  }
  void markDelete(std::initializer_list<std::int64_t> ids) {
    // Each store is awaited before the next begins, so the order of the list becomes the order of
    // first marking, which the pending queue keeps: {52, 31} stays 52, 31 and is not sorted by id.
    for (const std::int64_t id : ids) awaitTask(state().setDecision(photo(id), app::PhotoAction::delete_));
    settle();
  }
  app::CommitReviewScreen* commitScreen() const {
    // The cast gives null when the top page is of another type, so null also serves the tests as
    // the sign that the commit screen is no longer on top.
    return qobject_cast<app::CommitReviewScreen*>(navigator().topPage());
  }
  std::vector<std::int64_t> pendingInReview() const { return idsOf(state().pendingDeletePhotos()); }
  // Reads the whole list of stores without stopping at a match, so the latest one wins. No value
  // can mean that the last store cleared the mark or that the photo was never stored; a test must
  // have marked the photo first to tell these apart.
  std::optional<std::string> lastStoredMark(std::int64_t photoId) const {
    std::optional<std::string> mark;
    for (const auto& [id, stored] : fakes().libraryFake.decisions) {
      if (id == photoId) mark = stored;
    }
    return mark;
  }

  std::shared_ptr<ScriptedPrompts> prompts = std::make_shared<ScriptedPrompts>();
};

// Runs two commits in one review, because the first uses up the explanation of the Trash and the
// second then shows what happens once it has been seen.
TEST_F(CommitHandOverTest, ReviewAndCommitOpensTheCommitScreenAndItsCommitLeadsToOneExplanationOrPrompt) {
  openMarking({52, 31});
  click(QStringLiteral("review.reviewAndCommit"));
  ASSERT_NE(commitScreen(), nullptr);
  EXPECT_EQ(idsOf(commitScreen()->pending()), (std::vector<std::int64_t>{52, 31})) << "in the order first marked";

  click(QStringLiteral("commit.commit"));
  EXPECT_EQ(commitScreen(), nullptr) << "the emptied queue closes the screen";
  EXPECT_TRUE(state().hiddenIds().contains(52));
  EXPECT_TRUE(state().hiddenIds().contains(31));
  EXPECT_TRUE(pendingInReview().empty());
  // The explanation comes up some time after the click has returned, so the test waits for its
  // button before clicking it.
  waitUntil([&] { return find(QStringLiteral("spaceFreed.ok")) != nullptr; });  // the Trash, explained the first time
  click(QStringLiteral("spaceFreed.ok"));
  EXPECT_TRUE(prompts->shares.empty()) << "an explanation leaves no room for a prompt";
  // Five seconds is how long the commit's snackbar stays. Moving the fake clock past it ends the
  // first commit's undo time before the second visit starts.
  fakes().clockFake.advance(5s);
  settle();

  // The second visit: nothing left to explain, so the prompts, over the review.
  prompts->tidyAnswer = app::TidyReminderCadence::monthly;
  markDelete({51});
  click(QStringLiteral("review.reviewAndCommit"));
  click(QStringLiteral("commit.commit"));
  // The tidy offer is the later of the two prompts, so once it has been recorded the share prompt
  // must have been asked too and both lists can be checked.
  waitUntil([&] { return !prompts->tidyOffers.empty(); });
  EXPECT_EQ(find(QStringLiteral("spaceFreed.ok")), nullptr);
  ASSERT_EQ(prompts->shares.size(), 1u);
  // The commit screen has closed by now, so the prompt has to be given the review screen, which is
  // still there to carry a banner.
  EXPECT_EQ(prompts->shares[0].screen, screen());
  EXPECT_EQ(prompts->shares[0].photos, 1);
  EXPECT_EQ(prompts->shares[0].bytes, photo(51).fileSize);
  ASSERT_EQ(prompts->tidyOffers.size(), 1u) << "the share banner did not show";
  EXPECT_EQ(state().settings().tidyReminder, app::TidyReminderCadence::monthly) << "the review takes the cadence";
}

TEST_F(CommitHandOverTest, TheTabCountsFollowTheCommitAtOnce) {
  const struct {
    const char* tab;
    QString label;
  } expected[] = {
      {"review.tab.exact", QStringLiteral("Exact duplicates (2)")},
      {"review.tab.similar", QStringLiteral("Similar (2)")},
      {"review.tab.screenshots", QStringLiteral("Screenshots (1)")},
      {"review.tab.lowQuality", QStringLiteral("Low quality (1)")},
      {"review.tab.everythingElse", QStringLiteral("Everything else (1)")},
  };
  // Both window sizes run the same steps on a review opened afresh, so the second pass starts from
  // the full counts and not from those the first commit left.
  for (const QSize size : {QSize(1024, 700), QSize(800, 420)}) {
    SCOPED_TRACE(size.height());
    open(everyKindOfPhoto(), {}, size);
    markDelete({52, 31, 22});
    // The bar is fetched once, before the commit, and read again after it. The labels therefore
    // have to change on this same widget; a bar built anew would leave the pointer stale.
    auto* tabs = static_cast<app::ReviewTabBar*>(tabBar());
    ASSERT_NE(tabs, nullptr);
    // Marking alone does not lower a count: Screenshots still says 2 with the marks set, and drops
    // to 1 when the commit hides the marked photo.
    EXPECT_EQ(tabs->tabText(tabs->indexOfName(QStringLiteral("review.tab.screenshots"))),
              QStringLiteral("Screenshots (2)"));
    click(QStringLiteral("review.reviewAndCommit"));
    click(QStringLiteral("commit.commit"));
    ASSERT_EQ(commitScreen(), nullptr);
    for (const auto& c : expected) {
      SCOPED_TRACE(c.tab);
      const int index = tabs->indexOfName(QLatin1String(c.tab));
      EXPECT_EQ(tabs->tabText(index), c.label);
      EXPECT_EQ(tabs->accessibleTabName(index), c.label);
      // Measured in the bar's own font. The tab also has room around its text, so the width is
      // checked as a lower bound and not for equality.
      EXPECT_GE(tabs->tabRect(index).width(), tabs->fontMetrics().horizontalAdvance(c.label))
          << "the tab is laid out for its new label";
    }
  }
}

TEST_F(CommitHandOverTest, ClearAsksThenSendsEveryPendingDeleteBackToUndecided) {
  openMarking({52, 31, 41});
  click(QStringLiteral("review.clearPending"));
  ASSERT_NE(find(QStringLiteral("review.clearPendingDialog")), nullptr);
  click(QStringLiteral("review.clearPendingDialog.cancel"));
  EXPECT_EQ(pendingInReview(), (std::vector<std::int64_t>{52, 31, 41})) << "Cancel clears nothing";

  click(QStringLiteral("review.clearPending"));
  click(QStringLiteral("review.clearPendingDialog.confirm"));
  EXPECT_TRUE(pendingInReview().empty());
  // `openMarking` stored a delete mark for these three photos, so no value here means that a later
  // store took the mark away, not that nothing was stored.
  for (const std::int64_t id : {52, 31, 41}) EXPECT_EQ(lastStoredMark(id), std::nullopt) << "photo " << id;
  EXPECT_FALSE(state().busy());
  EXPECT_TRUE(state().hiddenIds().isEmpty()) << "cleared photos stay in the review";
}

TEST_F(CommitHandOverTest, AClearThatCannotStoreStopsThereAndSaysSo) {
  openMarking({52, 31});
  click(QStringLiteral("review.clearPending"));
  // Set after the marks are stored and the question is open. Any earlier, and the marking itself
  // would fail and leave nothing to clear.
  fakes().libraryFake.failWith = std::make_exception_ptr(std::runtime_error("index locked"));
  click(QStringLiteral("review.clearPendingDialog.confirm"));
  EXPECT_EQ(pendingInReview(), (std::vector<std::int64_t>{52, 31})) << "the first store failed: nothing cleared";
  EXPECT_FALSE(state().busy());
  EXPECT_EQ(fakes().diagnosticsFake.failures.size(), 1u) << "the error is shown as a friendly one";
}

// The hand-over is left waiting at two different points, on the user's answer and on a file move.
// The first must end without touching the index, the second must finish its work but show nothing.
TEST_F(CommitHandOverTest, AReviewClosedWhileTheHandOverWaitsStopsCleanly) {
  {
    SCOPED_TRACE("closed under the clear question");
    openMarking({52});
    click(QStringLiteral("review.clearPending"));
    close();
    EXPECT_EQ(lastStoredMark(52), "delete") << "nothing cleared";
  }
  {
    SCOPED_TRACE("closed while the commit moves a photo");
    openMarking({52, 31});
    click(QStringLiteral("review.reviewAndCommit"));
    // The hold has to be in place before the click, or the fake would move both photos at once and
    // the review would close after the commit instead of during it.
    fakes().commitFake.hold.hold();
    click(QStringLiteral("commit.commit"));
    close();
    // Releasing after `close` lets the waiting commit resume with no review screen left, which is
    // the moment the prompts must not be asked for a parent widget.
    fakes().commitFake.hold.release();
    settle();
    EXPECT_EQ(fakes().commitFake.moved, (QList<qint64>{52, 31})) << "the commit goes on";
    EXPECT_TRUE(prompts->shares.empty());
    EXPECT_TRUE(prompts->tidyOffers.empty());
  }
}

// The hand-over as start-up makes it, with the real prompts after a commit, on an
// installation whose Trash was explained before.
class CommitHandOverRealPromptsTest : public CommitHandOverTest {
 protected:
  // The base constructor has already set the scripted flow and removed the record of seen
  // explanations; this body replaces the first and fills in the second, so the order of the two
  // matters.
  CommitHandOverRealPromptsTest() {
    commitFlowInstead = [](app::ReviewScreen& screen) -> std::unique_ptr<app::ReviewCommitFlow> {
      return std::make_unique<app::CommitHandOver>(screen,
                                                   std::make_shared<app::WidgetAfterCommitPrompts>(screen.services()));
    };
    // With the system Trash on record as explained, a commit skips the space-freed dialog, which
    // would otherwise take the place of the prompts these tests look for.
    store({{app::kSpaceFreedSeenKey, QStringList{QStringLiteral("systemTrash")}}});
    // These counters live in the preferences and would carry over from one test to the next, so a
    // banner or an offer could depend on which tests ran before.
    for (const char* key : {"share_prompt_big_cleanups", "share_prompt_shows", "share_prompt_last_shown_ms",
                            "share_prompt_done", "tidy_reminder_offers", "tidy_reminder_last_offered_ms"}) {
      awaitTask(app::Preferences::batch([key](app::PreferencesStore& s) { s.remove(QString::fromLatin1(key)); }));
    }
  }
  static void store(const QList<std::pair<QString, QVariant>>& values) {
    awaitTask(app::Preferences::batch([values](app::PreferencesStore& s) {
      for (const auto& [key, value] : values) s.setValue(key, value);
    }));
  }
  // Reviews one photo of `bytes`, marked delete, and opens the commit screen.
  void reviewAndCommitOnePhotoOf(std::int64_t bytes) {
    // Photo 62 is left unmarked, so the review still holds a photo after the commit of photo 61
    // and does not run empty under the prompts.
    bridge::ScanSummaryDto summary;
    summary.ungrouped = {photo(61, {.size = bytes}), photo(62)};
    summary.totalPhotos = 2;
    open(summary);
    markDelete({61});
    click(QStringLiteral("review.reviewAndCommit"));
  }
};

TEST_F(CommitHandOverRealPromptsTest, TheSecondBigCleanUpPutsTheShareBannerOverTheReviewAndOffersNothingElse) {
  // One big clean-up is already on record, so the commit of 600 MiB below counts as the second. It
  // has to be stored before the commit, which reads the count.
  store({{QStringLiteral("share_prompt_big_cleanups"), 1}});
  reviewAndCommitOnePhotoOf(600 * kMiB);
  click(QStringLiteral("commit.commit"));
  waitUntil([&] { return find(QStringLiteral("sharePrompt.banner")) != nullptr; });
  // A QPointer turns null when its widget is destroyed, which lets the check after `close` ask
  // whether the banner is gone without touching freed memory.
  const QPointer<QWidget> banner = find(QStringLiteral("sharePrompt.banner"));
  EXPECT_TRUE(screen()->isAncestorOf(banner));
  EXPECT_EQ(find(QStringLiteral("tidyReminderOffer.dialog")), nullptr);
  close();
  EXPECT_TRUE(banner.isNull()) << "the banner goes with the review";
}

TEST_F(CommitHandOverRealPromptsTest, WithoutTheBannerTheTidyOfferAcceptedGivesTheReviewItsCadence) {
  // Marking the share prompt as done keeps the banner away, and with no banner shown the tidy
  // offer gets its turn.
  store({{QStringLiteral("share_prompt_done"), true}});
  reviewAndCommitOnePhotoOf(60 * kMiB);
  click(QStringLiteral("commit.commit"));
  waitUntil([&] { return find(QStringLiteral("tidyReminderOffer.accept")) != nullptr; });
  click(QStringLiteral("tidyReminderOffer.accept"));
  // The click only starts the acceptance; the cadence reaches the review's settings later, so the
  // test waits for the value itself.
  waitUntil([&] { return state().settings().tidyReminder == app::TidyReminderCadence::monthly; });
  EXPECT_EQ(fakes().noticesFake.scheduled, (std::vector<app::TidyReminderCadence>{app::TidyReminderCadence::monthly}));
}

TEST_F(CommitHandOverRealPromptsTest, AFailedCommitOffersTheReportOverTheCommitScreenWhichStays) {
  reviewAndCommitOnePhotoOf(60 * kMiB);
  // The queue holds a single photo, so failing the first move means the commit ends with nothing
  // moved. That makes it a total failure and not a partial one.
  fakes().commitFake.failMoveAt = 1;
  click(QStringLiteral("commit.commit"));
  waitUntil([&] { return find(QStringLiteral("diagnosticsPrompt.later")) != nullptr; });
  click(QStringLiteral("diagnosticsPrompt.later"));
  ASSERT_NE(commitScreen(), nullptr);
  EXPECT_EQ(idsOf(commitScreen()->pending()), (std::vector<std::int64_t>{61})) << "nothing was committed";
  // The screen's queue and the review's pending list are separate views of the same photo; both
  // are checked, as a failed commit must take it out of neither.
  EXPECT_EQ(pendingInReview(), (std::vector<std::int64_t>{61}));
}

}  // namespace
}  // namespace tovrin::testing
