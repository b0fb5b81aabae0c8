// The commit screen driven by clicks on its real widgets over scripted review actions: rows
// by category, the busy layer, the snackbar that outlives the screen and its undo and
// finalize, the screen closing when the queue empties, failures, and row removal.
#include "screens/commit/commit_review_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QTest>

#include "app/screens/review/review_fakes.h"
#include "l10n/locale.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/snackbar.h"
#include "screens/commit/pending_delete_delegate.h"
#include "screens/commit/pending_delete_model.h"
#include "services/deletion/commit_categories.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"
#include "support/gate.h"
#include "utils/app_locale.h"
#include "utils/detached_task.h"
#include "widgets/empty_state_view.h"
#include "widgets/page_column.h"

namespace tovrin::testing {
namespace {

using namespace std::chrono_literals;
using app::CommittedDelete;
using app::DeleteKind;

// The review's side as the test scripts it.
class ScriptedActions final : public app::CommitActions {
 public:
  // Even photos under a similar group, odd ones under screenshots.
  QString categoryLabel(const bridge::PhotoDto& photo) const override {
    // The parity rule gives a test control over the headings through the ids alone: photo 3 falls
    // under screenshots, photo 4 under a similar group.
    return app::CommitCategories::label(photo.id % 2 == 0 ? app::CommitCategory::similarGroup
                                                          : app::CommitCategory::screenshots);
  }
  QCoro::Task<> remove(bridge::PhotoDto photo) override {
    // Recorded before the throw, so a removal that fails still shows up in `removed`.
    removed.push_back(photo.id);
    if (removeFails) throw std::runtime_error("index locked");
    co_return;
  }
  // Builds one entry for each photo that is neither skipped nor changed, then ends in one of three
  // ways: a total failure, a partial one that carries the first entries, or the full result.
  QCoro::Task<app::CommitResult> commit(std::vector<bridge::PhotoDto> photos,
                                        std::optional<app::PermanentDeleteConsent> skipCopy) override {
    commits.push_back(idsOf(photos));
    // Pushed together with the ids, so `consents[i]` belongs to `commits[i]`; a commit without
    // consent leaves an empty optional in its place.
    consents.push_back(skipCopy);
    if (hold != nullptr) {
      // The passage is kept in a named local, which lives in the coroutine's frame until the wait
      // is over.
      auto waiting = hold->passage();
      co_await waiting;
    }
    app::CommitResult result;
    for (const bridge::PhotoDto& photo : photos) {
      // A changed photo is reported and gets no entry, while a skipped one gets no entry and no
      // report. For photos 1, 2, 3 with 2 changed and 3 skipped, the result has one entry and one
      // changed photo.
      if (changed.contains(photo.id)) result.changedSinceScan.append(photo);
      if (skip.contains(photo.id) || changed.contains(photo.id)) continue;
      result.entries->append(
          CommittedDelete{"entry-" + QString::number(photo.id), photo, kind, kind == DeleteKind::permanent, false});
    }
    result.committed = result.entries->size();
    // Tested before `partialAfter`, so a test that wants a partial failure after a total one has
    // to reset `failure` first.
    if (failure) std::rethrow_exception(failure);
    // Zero is a valid value and means that nothing was committed before the error; a negative one
    // turns this off. With 1 and photos 1 and 2, the exception carries the entry of photo 1 alone.
    if (partialAfter >= 0) {
      throw app::PartialCommitException(result.entries->mid(0, partialAfter),
                                        std::make_exception_ptr(std::runtime_error("disk went away")));
    }
    co_return result;
  }
  QCoro::Task<> undo(app::CommittedBatch entries) override {
    ++undos;
    // Taken by reference, so the flag is written into the caller's batch, and that is how the
    // screen learns which photos to put back. Entries of other kinds cannot be restored and keep
    // their flag.
    for (CommittedDelete& entry : *entries) {
      if (entry.kind == DeleteKind::tovrinTrash || entry.kind == DeleteKind::systemTrash) entry.restored = true;
    }
    co_return;
  }
  QCoro::Task<> finalize(app::CommittedBatch entries) override {
    // The size and the number of undos so far are recorded together. A test reads the order of
    // calls from them: {1} in `finalizedAfterUndos` means that one undo had run before the
    // finalize.
    finalized.push_back(entries->size());
    finalizedAfterUndos.push_back(undos);
    co_return;
  }

  DeleteKind kind = DeleteKind::tovrinTrash;
  QSet<std::int64_t> skip;     // photos the commit leaves pending
  QSet<std::int64_t> changed;  // photos left in place because they changed since the scan
  std::exception_ptr failure;
  int partialAfter = -1;
  bool removeFails = false;
  // Not owned. The gate usually lives in the test's body, so the commit waiting on it has to be
  // let through before the test returns.
  Gate* hold = nullptr;
  std::vector<std::vector<std::int64_t>> commits;
  std::vector<std::optional<app::PermanentDeleteConsent>> consents;
  std::vector<std::int64_t> removed;
  int undos = 0;
  std::vector<qsizetype> finalized;
  std::vector<int> finalizedAfterUndos;
};

// Turns down both prompts, so a commit that succeeds ends without further questions, and keeps the
// errors that the screen offers to report.
class RecordingPrompts final : public app::AfterCommitPrompts {
 public:
  QCoro::Task<bool> maybeShowSharePrompt(QWidget*, qint64, qint64) override { co_return false; }
  QCoro::Task<std::optional<app::TidyReminderCadence>> maybeOfferTidyReminder(QWidget*, qint64, qint64) override {
    co_return std::nullopt;
  }
  QCoro::Task<> offerCommitFailureReport(QWidget*, std::exception_ptr error) override {
    reports.push_back(error);
    co_return;
  }
  std::vector<std::exception_ptr> reports;
};

// Refuses a permanent delete for lack of room but agrees to skipping the copy, for the whole plan
// it is shown. The consent the actions receive is then exactly the set of photos the screen put
// into the plan.
class NoDialogs final : public app::CommitDialogs {
 public:
  QCoro::Task<std::optional<app::PermanentDeleteConsent>> confirmPermanentDeleteOffDrive(
      app::OffDriveSpacePlan) override {
    co_return std::nullopt;
  }
  QCoro::Task<std::optional<app::PermanentDeleteConsent>> confirmSkipCopyOffDrive(
      app::OffDriveSpacePlan plan) override {
    ++skipCopyAsked;
    app::PermanentDeleteConsent consent;
    for (const bridge::PhotoDto& p : plan.photos) consent.insert(p.id);
    co_return consent;
  }
  QCoro::Task<bool> showSpaceFreedDialogOnce(QList<DeleteKind>) override { co_return false; }
  int skipCopyAsked = 0;
};

// The folder must end in a slash, as the file name is appended directly: photo 3 gets
// "/home/user/3.jpg". The path decides whether the screen treats a photo as off-drive or synced.
std::vector<bridge::PhotoDto> queueOf(std::initializer_list<std::int64_t> ids,
                                      const std::string& folder = "/home/user/") {
  std::vector<bridge::PhotoDto> photos;
  for (const std::int64_t id : ids) {
    bridge::PhotoDto p = photo(id);
    p.path = folder + std::to_string(id) + ".jpg";
    photos.push_back(p);
  }
  return photos;
}

class CommitReviewScreenTest : public ::testing::Test {
 protected:
  CommitReviewScreenTest() {
    app::appLocale().setValue(l10n::parseLocale("en"));
    root_ = new QWidget;
    navigator_ = std::make_unique<app::Navigator>(root_);
    // The snackbar queue belongs to the navigator and runs on the fake clock, so a snackbar can
    // outlive the commit screen and its five seconds pass only when a test advances the clock.
    app::SnackbarQueue::install(navigator_.get(), services.clockFake);
    navigator_->resize(800, 700);
    // Qt calls a widget visible only while its ancestors are shown too, so the `isVisible` checks
    // in the tests depend on this.
    navigator_->show();
  }
  ~CommitReviewScreenTest() override {
    // The navigator goes first and the events it leaves behind are delivered at once, while the
    // services and the scripted actions that late callbacks may use still exist.
    navigator_.reset();
    settle();
    app::appLocale().setValue(std::nullopt);
  }

  void open(std::vector<bridge::PhotoDto> pending) {
    screen = new app::CommitReviewScreen(services, std::move(pending), actions, dialogs, prompts);
    // The push is detached, so `open` returns with the screen still up; `settle` then lets its
    // first tasks and layout finish.
    app::detach(navigator_->push<bool>(screen));
    settle();
  }
  // Opens a queue of one photo on this computer and two on the drive "ext"; gives the off-drive note.
  QWidget* openWithOffDrivePhotos() {
    auto photos = queueOf({1});
    const auto external = queueOf({2, 3}, "/media/ext/");
    photos.insert(photos.end(), external.begin(), external.end());
    open(photos);
    // Gives null when the screen has no such child, which is why the tests check the pointer
    // together with its visibility.
    return screen->findChild<QWidget*>("commit.offDriveNote");
  }
  static void settle() {
    // Handling one event can post another, such as a resumed task that closes a page and schedules
    // its deletion, so a single turn would leave work behind. Deferred deletes are sent by name
    // because Qt holds them back from ordinary event processing outside an event loop.
    for (int turn = 0; turn < 3; ++turn) {
      processPostedEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  app::KitButton* commitButton() const { return screen->findChild<app::KitButton*>("commit.commit"); }
  void clickCommit() {
    QTest::mouseClick(commitButton(), Qt::LeftButton);
    settle();
  }
  // Looked up through the navigator and not the screen, so it still works after the commit screen
  // has closed.
  app::Snackbar* snackbar() const { return app::SnackbarQueue::of(navigator_.get()).current(); }
  // The root page counts as one, so a depth of two means one page on top of it. This holds for
  // tests that open a single screen.
  bool screenOpen() const { return navigator_->depth() == 2; }
  std::vector<std::int64_t> queued() const { return idsOf(screen->pending()); }
  // The undo button of the row showing `photoId`.
  void clickRowUndo(std::int64_t photoId) {
    QListView* rows = screen->rows();
    auto* model = static_cast<app::PendingDeleteModel*>(rows->model());
    for (int row = 0; row < model->rowCount(); ++row) {
      // Heading rows have no photo, so the result is tested before it is read.
      if (model->photoAt(row) && model->photoAt(row)->id == photoId) {
        const QRect rect = rows->visualRect(model->index(row));
        // The undo button is painted by the delegate and is no widget of its own. The click
        // therefore goes to the list's viewport, at the place the delegate's own geometry gives
        // for that row.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          app::PendingDeleteDelegate::photoRowGeometry(rect).undo.center());
        settle();
        // Stops here because the click may have removed the row, which makes the remaining row
        // numbers stale.
        return;
      }
    }
    ADD_FAILURE() << "no row for photo " << photoId;
  }

  FakeAppServices services;
  std::shared_ptr<ScriptedActions> actions = std::make_shared<ScriptedActions>();
  std::shared_ptr<NoDialogs> dialogs = std::make_shared<NoDialogs>();
  std::shared_ptr<RecordingPrompts> prompts = std::make_shared<RecordingPrompts>();
  // Turns null when the screen is destroyed, which a commit that empties the queue brings about;
  // `queued` reads through it and may be used only while the screen is open.
  QPointer<app::CommitReviewScreen> screen;

 private:
  QWidget* root_;
  std::unique_ptr<app::Navigator> navigator_;
};

TEST_F(CommitReviewScreenTest, RowsStandUnderTheirCategoryInTheOrderFirstMet) {
  // Photo 3 comes first and is odd, so Screenshots leads and also takes 5; photo 2 then opens
  // Similar group, which takes 4. Headings follow the first photo met, and the queue's order holds
  // within each group.
  open(queueOf({3, 2, 5, 4}));
  const auto* model = screen->rows()->model();
  QStringList shown;
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    shown.append(index.data(app::PendingDeleteModel::isHeadingRole).toBool()
                     ? index.data().toString()
                     : QString::number(index.data(app::PendingDeleteModel::photoIdRole).toLongLong()));
  }
  EXPECT_EQ(shown, (QStringList{"Screenshots", "3", "5", "Similar group", "2", "4"}));
  EXPECT_EQ(screen->findChild<QLabel*>("commit.title")->text(), "Review & Commit (4)");
  EXPECT_EQ(commitButton()->text(), "Commit 4 deletions");
  // The names resolve as the rows are first drawn.
  EXPECT_EQ(model->index(1, 0).data().toString(), "3.jpg");
}

TEST_F(CommitReviewScreenTest, PhotosOfTheSameNameAreToldApartByTheirFullPath) {
  std::vector<bridge::PhotoDto> queue = queueOf({3}, "/home/user/2023/");
  queue.push_back(queueOf({4}, "/home/user/2024/").front());
  // Gives photo 4 the file name of photo 3 in another folder, so the two rows show the same name
  // and differ only in their paths.
  queue.back().path = "/home/user/2024/3.jpg";
  open(queue);
  const auto* model = screen->rows()->model();
  QStringList paths;
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    if (index.data(app::PendingDeleteModel::isHeadingRole).toBool()) continue;
    // The path has to reach users of a screen reader as well as those who hover, so both roles
    // carry the same text.
    EXPECT_EQ(index.data(Qt::ToolTipRole), index.data(Qt::AccessibleDescriptionRole));
    paths.append(index.data(Qt::ToolTipRole).toString());
  }
  EXPECT_EQ(paths, (QStringList{"/home/user/2023/3.jpg", "/home/user/2024/3.jpg"}));
}

TEST_F(CommitReviewScreenTest, ACommitThatEmptiesTheQueueClosesAndItsSnackbarStaysFiveSeconds) {
  open(queueOf({1, 2}));
  clickCommit();
  EXPECT_EQ(actions->commits, (std::vector<std::vector<std::int64_t>>{{1, 2}}));
  EXPECT_FALSE(screenOpen()) << "the screen closes at once";
  ASSERT_NE(snackbar(), nullptr);
  EXPECT_EQ(snackbar()->text(), "2 photos moved to Tovrin’s Trash.");
  ASSERT_NE(snackbar()->action(), nullptr);
  // Stops one millisecond short of the five seconds and then adds it, which pins the limit from
  // both sides: at 4999 ms the undo is still on offer, at 5000 ms the batch is finalized.
  services.clockFake.advance(4999ms);
  settle();
  EXPECT_NE(snackbar(), nullptr);
  EXPECT_TRUE(actions->finalized.empty());
  services.clockFake.advance(1ms);
  settle();
  EXPECT_EQ(snackbar(), nullptr);
  EXPECT_EQ(actions->finalized, (std::vector<qsizetype>{2})) << "exactly one finalize";
}

TEST_F(CommitReviewScreenTest, UndoAfterTheScreenClosedRunsBeforeTheOneFinalize) {
  open(queueOf({1}));
  clickCommit();
  ASSERT_FALSE(screenOpen());
  // The snackbar's action must not depend on the screen that made it, as that screen is already
  // gone when the click comes.
  QTest::mouseClick(snackbar()->action(), Qt::LeftButton);
  settle();
  EXPECT_EQ(actions->undos, 1);
  EXPECT_EQ(actions->finalized, (std::vector<qsizetype>{1}));
  EXPECT_EQ(actions->finalizedAfterUndos, (std::vector<int>{1}));
  EXPECT_EQ(services.usageFake.counted.back(), app::usage::UsageCounter::undo);
}

TEST_F(CommitReviewScreenTest, UndoWhileOpenAppendsTheRestoredPhotos) {
  actions->skip = {2};  // stays pending, as a library photo whose deletion was refused
  open(queueOf({1, 2, 3}));
  clickCommit();
  ASSERT_TRUE(screenOpen());
  EXPECT_EQ(queued(), (std::vector<std::int64_t>{2}));
  QTest::mouseClick(snackbar()->action(), Qt::LeftButton);
  settle();
  // Photo 2 never left the queue and keeps its place; 1 and 3 come back behind it, so the original
  // order 1, 2, 3 is not rebuilt.
  EXPECT_EQ(queued(), (std::vector<std::int64_t>{2, 1, 3}));
}

TEST_F(CommitReviewScreenTest, NoUndoWhenEveryEntryIsInTheLibraryOrGone) {
  for (const DeleteKind kind : {DeleteKind::appleLibrary, DeleteKind::permanent}) {
    actions->kind = kind;
    // Photo 9 stays pending and keeps the screen open, which the call that clears the snackbars
    // through `screen` needs.
    actions->skip = {9};
    open(queueOf({1, 9}));
    clickCommit();
    ASSERT_NE(snackbar(), nullptr);
    EXPECT_EQ(snackbar()->action(), nullptr);
    // Without this the second round could find the snackbar of the first and pass or fail on the
    // wrong one.
    app::SnackbarQueue::of(screen).clearAll();
    settle();
  }
}

TEST_F(CommitReviewScreenTest, BusyWhileCommittingTheRowsTakeNoClicks) {
  Gate gate;
  actions->hold = &gate;
  open(queueOf({1, 2}));
  // Returns with the commit waiting at the gate, so the checks below see the screen in the middle
  // of its work.
  clickCommit();
  EXPECT_TRUE(screen->busy());
  EXPECT_FALSE(commitButton()->isEnabled());
  EXPECT_TRUE(screen->findChild<QWidget*>("commit.busy")->isVisible());
  clickRowUndo(2);
  EXPECT_TRUE(actions->removed.empty()) << "the busy layer takes the click";
  // Lets the commit finish while the gate still exists; the actions hold a plain pointer to it.
  gate.open();
  settle();
  EXPECT_FALSE(screenOpen());
}

TEST_F(CommitReviewScreenTest, RemovingTheLastRowShowsTheEmptyMessageAndNoButton) {
  open(queueOf({1}));
  clickRowUndo(1);
  EXPECT_EQ(actions->removed, (std::vector<std::int64_t>{1}));
  // An emptied queue closes the screen only after a commit. Taking back the last photo by hand
  // leaves it open with a message.
  EXPECT_TRUE(screenOpen()) << "the screen stays";
  EXPECT_TRUE(screen->pending().empty());
  auto* empty = screen->findChild<app::EmptyStateView*>("commit.empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->isVisible());
  EXPECT_EQ(empty->title(), "Nothing left to commit.");
  EXPECT_EQ(empty->detail(), "Photos you mark Delete in the review appear here.");
  EXPECT_FALSE(commitButton()->isVisible());
  EXPECT_EQ(screen->findChild<QLabel*>("commit.title")->text(), "Review & Commit (0)");
}

TEST_F(CommitReviewScreenTest, AFailingRemovalDropsTheRowAndSaysSo) {
  actions->removeFails = true;
  open(queueOf({1, 2}));
  clickRowUndo(1);
  // The row goes although the store failed, so the queue does not show whether the index took the
  // change; the snackbar has to tell the user.
  EXPECT_EQ(queued(), (std::vector<std::int64_t>{2}));
  EXPECT_FALSE(screen->busy());
  ASSERT_NE(snackbar(), nullptr);
  EXPECT_EQ(snackbar()->objectName(), "commit.removeError");
  EXPECT_EQ(services.diagnosticsFake.failures.size(), 1);
}

TEST_F(CommitReviewScreenTest, FailuresOfferTheReportAndTheScreenStays) {
  {
    actions->failure = std::make_exception_ptr(std::runtime_error("disk went away"));
    open(queueOf({1, 2}));
    clickCommit();
    EXPECT_TRUE(screenOpen());
    EXPECT_EQ(queued(), (std::vector<std::int64_t>{1, 2})) << "a total failure leaves the queue";
    EXPECT_EQ(prompts->reports.size(), 1u);
    EXPECT_EQ(snackbar(), nullptr);
    EXPECT_FALSE(screen->busy());
  }
  {
    // The second part goes on with the same screen and its untouched queue of 1 and 2, so it also
    // shows that a commit can be tried again after a total failure.
    actions->failure = nullptr;
    actions->partialAfter = 1;
    clickCommit();
    EXPECT_TRUE(screenOpen());
    EXPECT_EQ(queued(), (std::vector<std::int64_t>{2})) << "the committed photo leaves the queue";
    ASSERT_NE(snackbar(), nullptr);
    EXPECT_EQ(snackbar()->text(), "1 photo moved to Tovrin’s Trash.");
    // The reports add up over both parts: one from the total failure and one from the partial one.
    EXPECT_EQ(prompts->reports.size(), 2u);
  }
}

TEST_F(CommitReviewScreenTest, OffDriveNoteAndSkipCopyCommitWithTheConsent) {
  QWidget* note = openWithOffDrivePhotos();
  ASSERT_TRUE(note && note->isVisible());
  auto* skip = screen->findChild<app::KitButton*>("commit.skipCopy");
  EXPECT_EQ(skip->text(), "Delete from ext without a copy");
  QTest::mouseClick(skip, Qt::LeftButton);
  settle();
  EXPECT_EQ(dialogs->skipCopyAsked, 1);
  ASSERT_EQ(actions->consents.size(), 1u);
  // Photo 1 is on this computer's own drive and is missing from the consent, so agreeing to skip
  // the copy does not extend to it although it is part of the same commit.
  EXPECT_EQ(actions->consents.front(), (app::PermanentDeleteConsent{2, 3}));
}

// The skip-copy button is the note's action: its label starts where the note's text starts,
// not centred across the card; the Commit button is no wider than the summary's main action.
TEST_F(CommitReviewScreenTest, TheSkipCopyLabelLinesUpWithTheNoteAndCommitKeepsTheActionWidth) {
  QWidget* note = openWithOffDrivePhotos();
  ASSERT_TRUE(note && note->isVisible());
  QLabel* text = nullptr;
  for (auto* label : note->findChildren<QLabel*>()) {
    // The note has several labels, so the one holding the sentence is found by a word in it; a
    // change of wording that drops the word makes the null check below fail.
    if (label->text().contains(QStringLiteral("copied"))) text = label;
  }
  ASSERT_NE(text, nullptr);
  auto* skip = screen->findChild<app::KitButton*>("commit.skipCopy");
  const int textLeft = text->mapTo(note, QPoint()).x();
  // The button's text starts one padding inside its frame, so it is the frame plus the padding
  // that must meet the note's text. Lining up the frames would leave the label indented.
  EXPECT_EQ(skip->mapTo(note, QPoint()).x() + app::KitButton::kTextPadding, textLeft);
  EXPECT_EQ(skip->width(), skip->sizeHint().width());
  EXPECT_EQ(commitButton()->width(), app::kPageActionWidth);
  // Halving an odd width rounds down, so the centre may be off by one pixel without being
  // misplaced.
  EXPECT_NEAR(commitButton()->geometry().center().x(), commitButton()->parentWidget()->width() / 2, 1);
}

// Photos the commit left in place because they changed since the scan stay queued, the screen
// stays open, and a note says why; the next commit that leaves none hides it.
TEST_F(CommitReviewScreenTest, PhotosChangedSinceTheScanStayQueuedWithANote) {
  actions->changed = {2, 3};
  open(queueOf({1, 2, 3}));
  auto* note = screen->findChild<QWidget*>("commit.changedNote");
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->isVisible());
  clickCommit();
  ASSERT_TRUE(screenOpen());
  EXPECT_EQ(idsOf(screen->pending()), (std::vector<std::int64_t>{2, 3}));
  ASSERT_TRUE(note->isVisible());
  EXPECT_EQ(note->findChildren<QLabel*>().last()->text(),
            "2 photos changed since the scan and were left in place. Scan again before deleting them.");
  // With nothing changed any more, the second commit takes both photos that were left, the queue
  // runs empty and the screen closes.
  actions->changed.clear();
  clickCommit();
  EXPECT_FALSE(screenOpen()) << "the queue is empty now";
}

TEST_F(CommitReviewScreenTest, TheSyncedNoteWaitsForTheSettingsAndNamesOneProvider) {
  auto photos = queueOf({1});
  bridge::PhotoDto synced = photo(2);
  synced.path = "/home/user/Dropbox/2.jpg";
  photos.push_back(synced);
  // `open` settles the event queue before it returns, which gives the settings time to arrive; the
  // note is checked only after that.
  open(photos);
  auto* note = screen->findChild<QWidget*>("commit.syncedNote");
  ASSERT_TRUE(note->isVisible());
  // The last label of the note holds its text. Start and end are checked apart, so the sentences
  // between them may change without breaking the test.
  const QString text = note->findChildren<QLabel*>().last()->text();
  EXPECT_TRUE(text.startsWith("1 of these photos is in a folder synced with Dropbox.")) << text.toStdString();
  EXPECT_TRUE(text.endsWith(
      "Deleted photos go to the Trash on this computer, so you can still restore them in Tovrin’s Trash."))
      << text.toStdString();
}

}  // namespace
}  // namespace tovrin::testing
