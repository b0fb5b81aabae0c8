// The trash screen driven by clicks on its real widgets over the fake trash service: the
// listing and its failures, the notes and buttons, restoring (in place, gone, drive missing
// or different, a system-Trash entry, into a folder), emptying, and the centred content; and,
// over the real trash front on an in-memory library, a restore waiting for the trash lock and
// a restore into a folder that already holds the photo's name; many restores in a row, then a
// commit's snackbar; the rows' restore controls as assistive tools see and press them.
#include "screens/trash_screen/trash_screen.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "bridge_client/kernel_errors.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/snackbar.h"
#include "screens/commit/commit_snackbar.h"
#include "screens/trash_screen/trash_row_delegate.h"
#include "screens/trash_screen/trash_row_text.h"
#include "services/real_services.h"
#include "services/system/app_support_root.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "support/await_task.h"
#include "support/clipped_text.h"
#include "support/fake_trash_library.h"
#include "support/fakes/fake_app_services.h"
#include "support/gate.h"
#include "support/log_home.h"
#include "support/ui_wait.h"
#include "support/widget_lookup.h"
#include "theme/motion_preference.h"
#include "utils/accessible_identifier.h"
#include "utils/app_locale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/empty_state_view.h"

namespace tovrin::app {
namespace {

using usage::UsageCounter;

// Clicks the screen's real widgets and checks what is shown, what the fake services recorded and
// what the log holds. A test fills the fakes with entries, calls open(), acts through click or
// clickRestore, and reads the result through find, dialogBody and the snackbar helpers. Those two
// actions wait until the screen no longer loads, so assertions can follow at once. Several tests
// swap in new fakes for each case and open again. A derived fixture puts the real trash service
// over an in-memory library, for the cases that turn on the lock and on copied files.
class TrashScreenTest : public testing::LogHomeTest {
 public:
  TrashScreenTest() {
    testing::awaitTask(log_.init());
    MotionPreference::instance().setOverride(false);
  }
  // The window goes first and pending events are run while log_ and fakes_, which the screen was
  // built on, still exist; members are destroyed only after this body.
  ~TrashScreenTest() override {
    navigator_.reset();
    settle();
    MotionPreference::instance().setOverride(std::nullopt);
  }

  // A listed entry whose stored file holds `bytes` bytes.
  bridge::TrashEntryDto entry(const std::string& id, bool inSystemTrash = false, const QString& original = {},
                              int bytes = 10) {
    // The file is real because the DTO is given no size: the summary's bytes come from the stored
    // files. Without an original path the entry gets /home/kim/Pictures/ plus its id, so id a1
    // shows as a1.jpg. The same id used again rewrites the same stored file.
    const QString stored = files_.filePath(QString::fromStdString(id) + QStringLiteral(".jpg"));
    QFile file(stored);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
    bridge::TrashEntryDto made;
    made.id = id;
    made.originalPath = (original.isEmpty() ? QStringLiteral("/home/kim/Pictures/") + QString::fromStdString(id) +
                                                  QStringLiteral(".jpg")
                                            : original)
                            .toStdString();
    made.trashedPath = stored.toStdString();
    made.trashedAtUnix = 1'709'798'700;
    made.inSystemTrash = inSystemTrash;
    return made;
  }

  void open(QSize size = {1024, 700}) {
    // A test may open several times: the former window and its pending events are done with before
    // screen_ points to a new one.
    navigator_.reset();
    settle();
    screen_ = new TrashScreen(*fakes_, parts_, nullptr, log_);
    navigator_ = std::make_unique<Navigator>(screen_);
    SnackbarQueue::install(navigator_.get(), fakes_->clockFake);
    navigator_->resize(size);
    navigator_->show();
    // Keyboard focus needs an active window, and one test checks which button has it.
    navigator_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(navigator_.get()));
    waitUntil([this] { return !screen_->isLoading(); });
  }

  static void settle() { testing::settleEvents(); }
  static void waitUntil(const std::function<bool()>& done) { testing::waitUntil(done); }
  // Waits until the screen has listed again and settled.
  void waitForListing() {
    // Events run first, because a listing may start only once they are handled; asking isLoading
    // at once could answer false too early.
    settle();
    waitUntil([this] { return !screen_->isLoading(); });
  }

  // Answers null when no child of that name is shown, which is how the tests prove a button or
  // dialog absent. Needs open() to have run, as it looks below navigator_.
  template <typename T = QWidget>
  T* find(const QString& name) const {
    return testing::shownChild<T>(*navigator_, name);
  }
  void click(const QString& name) {
    SCOPED_TRACE(name.toStdString());
    testing::clickCentre(find(name));
    waitForListing();
  }
  // The restore control is drawn by the delegate and is no widget of its own, so the click aims at
  // the centre of its box in the row's layout, in viewport coordinates.
  void clickRestore(int row) {
    QListView* list = screen_->list();
    const QRect rowBox = list->visualRect(screen_->model().index(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, screen_->rowDelegate().layout(rowBox).restore.center());
    waitForListing();
  }
  // Joins the texts of all labels under the dialog, so a comparison with title, bar and body also
  // fails on an extra label.
  QString dialogBody(const QString& name) const {
    QWidget* dialog = find(name);
    if (dialog == nullptr) return QStringLiteral("<no dialog>");
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
    return texts.join(QLatin1Char('|'));
  }
  QString snackbarText() const {
    Snackbar* shown = SnackbarQueue::of(navigator_.get()).current();
    return shown ? shown->text() : QString();
  }
  QString snackbarName() const {
    Snackbar* shown = SnackbarQueue::of(navigator_.get()).current();
    return shown ? shown->objectName() : QString();
  }
  QStringList listedIds() const {
    QStringList ids;
    for (const bridge::TrashEntryDto& listed : screen_->model().entries()) ids << QString::fromStdString(listed.id);
    return ids;
  }
  int counted(UsageCounter counter) const {
    const auto& all = fakes_->usageFake.counted;
    return static_cast<int>(std::count(all.begin(), all.end(), counter));
  }
  static std::shared_ptr<const AppLocalizations> t() { return currentLocalizations().catalogue(); }
  static QString tr(std::string_view text) { return catalogueText(text); }

  QTemporaryDir files_;
  DiagnosticsLog log_;
  // Held by pointer so that a case can start over with new fakes and nothing recorded in them.
  std::unique_ptr<testing::FakeAppServices> fakes_ = std::make_unique<testing::FakeAppServices>();
  // Opening the Photos app is made to fail, which brings its snackbar; names come straight from
  // the path, with no lookup elsewhere.
  TrashScreenParts parts_{.openPhotosApp = [] { return false; },
                          .resolveName = [](QString path) -> QCoro::Task<OriginalFileName> {
                            co_return fileNameFromFilesystemPath(path, platform::Environment::system());
                          }};
  // Made with new and handed to the navigator; nothing here deletes it, and it must not be used
  // once navigator_ is reset.
  TrashScreen* screen_ = nullptr;
  std::unique_ptr<Navigator> navigator_;
};

TEST_F(TrashScreenTest, ListsEntriesWithNotesSummaryAndButtons) {
  fakes_->trashFake.entries = {entry("a1", false, {}, 1000), entry("s1", true, {}, 536)};
  // An entry whose original lies in photos_cache/library under the support root is left out of the
  // list and the count. The root is overridden before open(), so that the listing already sees the
  // entry's path as lying below it.
  bridge::TrashEntryDto libraryCopy = entry("lib");
  AppSupportRoot::setForTesting(files_.filePath(QStringLiteral("support")));
  libraryCopy.originalPath = files_.filePath(QStringLiteral("support/photos_cache/library/x.jpg")).toStdString();
  fakes_->trashFake.entries.push_back(libraryCopy);
  open();
  AppSupportRoot::setForTesting(std::nullopt);
  EXPECT_EQ(fakes_->trashFake.maintenanceRuns, 1);
  EXPECT_EQ(listedIds(), (QStringList{"a1", "s1"}));
  // The two listed files hold 1000 + 536 = 1536 bytes, which is 1.5 KB at 1024 each.
  EXPECT_EQ(find<QLabel>("trash.summary")->text(), tr(t()->trashScreenItemCountSummary(2, "1.5 KB")));
  const QString notes = find<QLabel>("trash.notes")->text();
  EXPECT_EQ(notes, tr(t()->trashScreenPhotosLibraryNote()) + " " + tr(t()->trashScreenSystemTrashNote()));
  // The two notes say once where the photos are and once that they come back from here.
  EXPECT_EQ(notes.count(QStringLiteral("in the Trash of your file manager")), 1) << notes.toStdString();
  EXPECT_EQ(notes.count(QStringLiteral("Restore them here")), 1) << notes.toStdString();
  ASSERT_NE(find("trash.openSystemTrash"), nullptr);
  click("trash.openSystemTrash");
  EXPECT_EQ(fakes_->trashFake.systemTrashOpened, 1);
  click("trash.openPhotos");
  EXPECT_EQ(snackbarText(), tr(t()->recentlyDeletedOpenPhotosFailedMac()));
  // Clears the first message, so the text read below is the second failure's and not this one
  // still on show.
  SnackbarQueue::of(navigator_.get()).clearAll();
  // A Trash that did not open is named with its folder, never left unsaid.
  fakes_->trashFake.systemTrashOpens = false;
  click("trash.openSystemTrash");
  EXPECT_EQ(fakes_->trashFake.systemTrashOpened, 2);
  EXPECT_EQ(snackbarText(), tr(t()->trashScreenOpenSystemTrashFailed("/home/anna/.local/share/Trash/files")));
  fakes_->trashFake.systemTrashOpens = true;
  EXPECT_NE(find("trash.empty"), nullptr);
  EXPECT_EQ(find("trash.emptyMessage"), nullptr);
  EXPECT_EQ(screen_->model().index(0).data(TrashEntryModel::titleRole).toString(), "a1.jpg");
  EXPECT_EQ(screen_->model().index(0).data(TrashEntryModel::subtitleRole).toString(), formatTrashedAt(1'709'798'700));

  // Without a system-Trash entry, or where the system Trash cannot be opened: no such note or button.
  fakes_->trashFake.entries = {entry("a1")};
  open();
  EXPECT_EQ(find<QLabel>("trash.notes")->text(), tr(t()->trashScreenPhotosLibraryNote()));
  EXPECT_EQ(find("trash.openSystemTrash"), nullptr);
  fakes_->trashFake.entries = {entry("s1", true)};
  fakes_->trashFake.systemTrashAvailable = false;
  open();
  EXPECT_EQ(find("trash.openSystemTrash"), nullptr);
}

// Each case must end in exactly one body: the empty message, the load failure or the list. An
// empty trash and a failed listing both go without the empty button. Failed maintenance costs only
// a log line, a warning where a failed listing is an error, and the entry is still listed.
TEST_F(TrashScreenTest, ListingFailuresAndTheEmptyTrash) {
  const struct {
    const char* name;
    bool failListing;
    bool failMaintenance;
    bool entries;
    const char* message;  // the body's text in place of the list, empty for the list
    bool emptyButton;
    bool failureSnackbar;
    const char* logged;
  } cases[] = {
      {"empty trash", false, false, false, "trash.emptyMessage", false, false, ""},
      {"listing fails: said once, not shown as empty", true, false, true, "trash.loadFailed", false, false,
       "trash_load"},
      {"maintenance fails: listed anyway", false, true, true, "", true, false, "trash_maintenance"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_ = std::make_unique<testing::FakeAppServices>();
    if (c.entries) fakes_->trashFake.entries = {entry("a1")};
    if (c.failListing) fakes_->trashFake.listFailure = std::make_exception_ptr(std::runtime_error("listing broke"));
    if (c.failMaintenance)
      fakes_->trashFake.maintenanceFailure = std::make_exception_ptr(std::runtime_error("purge broke"));
    // Without this, a line logged by an earlier case could satisfy the search below.
    testing::awaitTask(log_.clear());
    open();
    EXPECT_NE(find<QLabel>("trash.notes"), nullptr);
    EXPECT_EQ(find("trash.emptyMessage") != nullptr, QString(c.message) == "trash.emptyMessage");
    if (auto* empty = find<EmptyStateView>("trash.emptyMessage")) {
      EXPECT_EQ(empty->title(), tr(t()->trashScreenEmptyMessage()));
      EXPECT_EQ(empty->detail(), tr(t()->trashScreenEmptyDetail()));
    }
    EXPECT_EQ(find("trash.loadFailed") != nullptr, QString(c.message) == "trash.loadFailed");
    EXPECT_EQ(find("trash.list") != nullptr, QString(c.message).isEmpty());
    EXPECT_EQ(find("trash.empty") != nullptr, c.emptyButton);
    // False in all three cases: a failed listing is told by the body and failed maintenance by the
    // log, not by a snackbar.
    EXPECT_EQ(snackbarText() == tr(t()->trashScreenActionFailed()), c.failureSnackbar);
    if (*c.logged) {
      const QList<testing::Json> lines = jsonLines(currentLog());
      const auto logged = std::find_if(lines.begin(), lines.end(),
                                       [&](const testing::Json& line) { return line.value("ev", "") == c.logged; });
      ASSERT_NE(logged, lines.end()) << c.logged;
      EXPECT_EQ(logged->value("lvl", ""), c.failMaintenance ? "warn" : "error");
    }
  }
  EXPECT_EQ(find("trash.emptyMessage"), nullptr);
}

TEST_F(TrashScreenTest, AFailedListingTellsOnceAndListsAgainOnRequest) {
  fakes_->trashFake.entries = {entry("a1"), entry("a2")};
  fakes_->trashFake.listFailure = std::make_exception_ptr(std::runtime_error("listing broke"));
  open();
  auto* failed = find<EmptyStateView>("trash.loadFailed");
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->title(), tr(t()->trashScreenLoadFailed()));
  EXPECT_EQ(failed->detail(), QString());
  EXPECT_EQ(snackbarText(), QString()) << "the failure is said in one place";
  ASSERT_NE(find("trash.loadFailed.action"), nullptr);
  EXPECT_EQ(find<QAbstractButton>("trash.loadFailed.action")->text(), tr(t()->trashScreenTryAgainButton()));

  // Still failing: the same state again, after a new listing.
  click("trash.loadFailed.action");
  // Maintenance runs once per attempt, so the count tells attempts apart: one from open(), a
  // second from this click, a third from the next.
  EXPECT_EQ(fakes_->trashFake.maintenanceRuns, 2);
  EXPECT_NE(find("trash.loadFailed"), nullptr);
  EXPECT_EQ(snackbarText(), QString());

  fakes_->trashFake.listFailure = nullptr;
  click("trash.loadFailed.action");
  EXPECT_EQ(fakes_->trashFake.maintenanceRuns, 3);
  EXPECT_EQ(listedIds(), (QStringList{"a1", "a2"}));
  EXPECT_EQ(find("trash.loadFailed"), nullptr);
  EXPECT_NE(find("trash.list"), nullptr);
  EXPECT_NE(find("trash.empty"), nullptr);
}

// The question depends on where the files lie. Only files in the application's trash are counted
// in the body, so one of each gives the text for 1 plus the system-Trash note. Where all lie in
// the system Trash, the button speaks of clearing the list instead of deleting permanently.
TEST_F(TrashScreenTest, EmptyingAsksByKindAndRemovesEveryListedEntry) {
  const struct {
    const char* name;
    std::vector<bool> inSystemTrash;
    QString body;
    QString confirm;
  } cases[] = {
      {"all in the system Trash",
       {true, true},
       tr(t()->trashScreenEmptyTrashSystemNote()),
       tr(t()->trashScreenClearListButton())},
      {"one of each",
       {false, true},
       tr(t()->trashScreenEmptyTrashDialogBody(1)) + " " + tr(t()->trashScreenEmptyTrashSystemNote()),
       tr(t()->trashScreenPermanentlyDeleteButton())},
      {"two in the application's trash",
       {false, false},
       tr(t()->trashScreenEmptyTrashDialogBody(2)),
       tr(t()->trashScreenPermanentlyDeleteButton())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_ = std::make_unique<testing::FakeAppServices>();
    for (size_t i = 0; i < c.inSystemTrash.size(); ++i) {
      fakes_->trashFake.entries.push_back(entry("e" + std::to_string(i), c.inSystemTrash[i]));
    }
    open();
    click("trash.empty");
    EXPECT_EQ(dialogBody("trash.emptyDialog"), tr(t()->trashScreenEmptyTrashDialogTitle()) + "|" + c.body);
    EXPECT_EQ(find<QAbstractButton>("trash.confirmEmpty")->text(), c.confirm);
    // Both entries go in one action with a single listing after it, not one listing per entry.
    const int listingsBefore = fakes_->trashFake.listings;
    click("trash.confirmEmpty");
    EXPECT_EQ(fakes_->trashFake.removed, (QStringList{"e0", "e1"}));
    EXPECT_EQ(fakes_->trashFake.listings, listingsBefore + 1);
    EXPECT_TRUE(listedIds().isEmpty());
    EXPECT_NE(find("trash.emptyMessage"), nullptr);
    EXPECT_EQ(find("trash.empty"), nullptr);
    EXPECT_EQ(counted(UsageCounter::trashEmptied), 1);
  }

  // Cancel changes nothing; a failed removal is shown and the trash listed again.
  fakes_ = std::make_unique<testing::FakeAppServices>();
  fakes_->trashFake.entries = {entry("a1")};
  open();
  click("trash.empty");
  click("trash.emptyDialog.cancel");
  EXPECT_TRUE(fakes_->trashFake.removed.isEmpty());
  click("trash.empty");
  // Set only now, with the dialog open, so that the failure meets the removal and not the opening.
  fakes_->trashFake.failWith = std::make_exception_ptr(std::runtime_error("removal broke"));
  const int listingsBefore = fakes_->trashFake.listings;
  click("trash.confirmEmpty");
  EXPECT_EQ(snackbarText(), tr(t()->trashScreenActionFailed()));
  EXPECT_EQ(fakes_->trashFake.listings, listingsBefore + 1);
  EXPECT_EQ(listedIds(), QStringList{"a1"});
  EXPECT_EQ(counted(UsageCounter::trashEmptied), 0);
}

// Each kind of failure has its own answer: an entry that is gone gets a notice, an unconnected
// drive a dialog, a library error its own text, and another exception the general failure message.
// Only a success counts as restored.
TEST_F(TrashScreenTest, RestoreOutcomes) {
  const auto gone = std::make_exception_ptr(TrashEntryGone());
  const auto notConnected = std::make_exception_ptr(TrashDriveNotConnected());
  const auto broken = std::make_exception_ptr(std::runtime_error("restore broke"));
  const auto diskFull = std::make_exception_ptr(KernelLibDeclaredError("No space left on device (os error 28)"));
  const struct {
    const char* name;
    std::exception_ptr restoreFailure;
    bool inSystemTrash;
    QString snackbar;
    QString snackbarName;
    int restoredCount;
    QString dialog;
    QString beforeListing;  // the snackbar shown when the listing lands
  } cases[] = {
      {"restored", nullptr, false, tr(t()->trashScreenRestored()), "trash.restoredSnackbar", 1, {}, {}},
      {"gone", gone, true, tr(t()->trashScreenNoLongerInSystemTrash()), "snackbar", 0, {}, {}},
      {"drive not connected", notConnected, true, {}, {}, 0, "trash.driveMissing", {}},
      {"failure: its snackbar, then the listing",
       broken,
       false,
       tr(t()->trashScreenActionFailed()),
       "snackbar",
       0,
       {},
       "snackbar"},
      {"a full disk: the library's text for it",
       diskFull,
       false,
       QStringLiteral("No space left on device (os error 28)"),
       "snackbar",
       0,
       {},
       "snackbar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_ = std::make_unique<testing::FakeAppServices>();
    fakes_->trashFake.entries = {entry("a1", c.inSystemTrash, QStringLiteral("/media/kim/Archive/a1.jpg")),
                                 entry("b2")};
    fakes_->trashFake.restoreFailure = c.restoreFailure;
    open();
    // The snackbar comes only after a listing: record what each listing left.
    std::vector<std::pair<QStringList, QString>> listings;
    // A model reset marks the moment a listing lands. Connected after open(), so the first listing
    // isn't recorded and the restore must cause exactly one. The snackbar name noted with it shows
    // the order: after a success it is empty, as the message follows the list; after a general
    // failure the snackbar is already up.
    QObject::connect(&screen_->model(), &QAbstractItemModel::modelReset, screen_,
                     [&] { listings.emplace_back(listedIds(), snackbarName()); });
    clickRestore(0);
    ASSERT_EQ(listings.size(), 1u);
    EXPECT_EQ(listings.back().second, c.beforeListing);
    EXPECT_EQ(listings.back().first, c.restoreFailure ? QStringList({"a1", "b2"}) : QStringList({"b2"}));
    EXPECT_EQ(snackbarText(), c.snackbar);
    EXPECT_EQ(snackbarName(), c.snackbarName);
    EXPECT_EQ(counted(UsageCounter::trashRestored), c.restoredCount);
    // The drive check passes here and the restore itself reports the missing drive, so the name
    // Archive comes from the path /media/kim/Archive/a1.jpg. An entry in the system Trash gets no
    // folder to choose, only Cancel.
    if (!c.dialog.isEmpty()) {
      EXPECT_EQ(dialogBody(c.dialog), tr(t()->trashRestoreDriveMissingTitle()) + "|" +
                                          tr(t()->trashRestoreDriveMissingBodySystem("Archive")));
      EXPECT_NE(find("trash.drive.cancel"), nullptr);
      EXPECT_EQ(find("trash.restoreToFolder"), nullptr);
      click("trash.drive.cancel");
      EXPECT_EQ(find(c.dialog), nullptr);
    }
  }
}

// The drawn control has no widget, so a screen reader depends on the list offering a child for it
// per row, with a name, a place and a press action.
TEST_F(TrashScreenTest, EachRowsRestoreControlIsAButtonForAssistiveTools) {
  fakes_->trashFake.entries = {entry("a1"), entry("b2")};
  open();
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(screen_->list());
  ASSERT_NE(list, nullptr);
  std::vector<QAccessibleInterface*> restores;
  // Children are filtered by identifier, since the list may offer others, and restores[1] is taken
  // as the second row's.
  for (int i = 0; i < list->childCount(); ++i) {
    QAccessibleInterface* child = list->child(i);
    if (child != nullptr && accessibleIdentifier(*child) == QStringLiteral("trash.restore")) restores.push_back(child);
  }
  ASSERT_EQ(restores.size(), 2u) << "one per row";
  const QRect rowBox = screen_->list()->visualRect(screen_->model().index(1));
  const QRect control = screen_->rowDelegate().layout(rowBox).restore;
  EXPECT_EQ(restores[1]->role(), QAccessible::Button);
  EXPECT_EQ(restores[1]->text(QAccessible::Name), tr(t()->trashScreenRestoreButton()));
  // The name is only the button's label, so the description has to begin with the photo's to tell
  // the rows apart.
  EXPECT_TRUE(restores[1]->text(QAccessible::Description).startsWith(QStringLiteral("b2")))
      << restores[1]->text(QAccessible::Description).toStdString();
  EXPECT_EQ(restores[1]->rect(), QRect(screen_->list()->viewport()->mapToGlobal(control.topLeft()), control.size()));

  ASSERT_NE(restores[1]->actionInterface(), nullptr);
  restores[1]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  waitForListing();
  EXPECT_EQ(listedIds(), QStringList{"a1"}) << "the pressed row was restored";
  EXPECT_EQ(snackbarName(), QStringLiteral("trash.restoredSnackbar"));
}

// Undoes and finalizes nothing: only the snackbar of a committed batch is looked at.
class IdleCommitActions final : public CommitActions {
 public:
  QString categoryLabel(const bridge::PhotoDto&) const override { return {}; }
  QCoro::Task<> remove(bridge::PhotoDto) override { co_return; }
  QCoro::Task<CommitResult> commit(std::vector<bridge::PhotoDto>, std::optional<PermanentDeleteConsent>) override {
    co_return CommitResult{};
  }
  QCoro::Task<> undo(CommittedBatch) override { co_return; }
  QCoro::Task<> finalize(CommittedBatch) override { co_return; }
};

// Fifty messages shown one after another would hold a later Undo back in the queue. With each
// restore's message replacing the last, the queue stays at 0 and the commit's snackbar is on show
// after one settle.
TEST_F(TrashScreenTest, ManyRestoresInARowShowOneMessageAndACommitsUndoShowsAtOnce) {
  constexpr int kRestores = 50;
  for (int i = 0; i < kRestores; ++i) fakes_->trashFake.entries.push_back(entry("p" + std::to_string(i)));
  open();
  // Row 0 each time, since the restored entry leaves and the next one moves up.
  for (int i = 0; i < kRestores; ++i) clickRestore(0);
  ASSERT_EQ(fakes_->trashFake.restored.size(), kRestores);
  EXPECT_EQ(snackbarName(), "trash.restoredSnackbar");
  EXPECT_EQ(SnackbarQueue::of(navigator_.get()).queued(), 0) << "each restore's message replaced the one before";

  CommittedBatch batch = std::make_shared<QList<CommittedDelete>>();
  batch->append(CommittedDelete{.kind = DeleteKind::systemTrash});
  detach(showCommitSnackbar(screen_, batch, std::make_shared<IdleCommitActions>(), fakes_->usageFake,
                            [](std::vector<bridge::PhotoDto>) {}));
  settle();
  Snackbar* shown = SnackbarQueue::of(navigator_.get()).current();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->objectName(), "commit.snackbar");
  EXPECT_NE(shown->action(), nullptr) << "its Undo is reachable at once";
  // Moving the fake clock by the full duration lets the snackbar's time run out without a real
  // wait, before the fixture is taken down.
  fakes_->clockFake.advance(kCommitSnackbarDuration);
  settle();
}

// The fake answers the drive check, and the name Backup comes from that answer, not from the path,
// which starts with /home. For an entry in the system Trash the body is the same whether the drive
// is missing or different; only the title changes, and no folder can be chosen.
TEST_F(TrashScreenTest, RestoreElsewhereWhenTheDriveIsMissingOrDifferent) {
  const struct {
    const char* name;
    DriveCheck check;
    bool inSystemTrash;
    const char* dialog;
    QString title;
    QString body;
  } cases[] = {
      {"missing", DriveCheck::missing, false, "trash.driveMissing", tr(t()->trashRestoreDriveMissingTitle()),
       tr(t()->trashRestoreDriveMissingBody("Backup"))},
      {"different", DriveCheck::different, false, "trash.driveDifferent", tr(t()->trashRestoreDriveDifferentTitle()),
       tr(t()->trashRestoreDriveDifferentBody("Backup", "Tovrin"))},
      {"missing, in the system Trash", DriveCheck::missing, true, "trash.driveMissing",
       tr(t()->trashRestoreDriveMissingTitle()), tr(t()->trashRestoreDriveMissingBodySystem("Backup"))},
      {"different, in the system Trash", DriveCheck::different, true, "trash.driveDifferent",
       tr(t()->trashRestoreDriveDifferentTitle()), tr(t()->trashRestoreDriveMissingBodySystem("Backup"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes_ = std::make_unique<testing::FakeAppServices>();
    fakes_->trashFake.entries = {entry("a1", c.inSystemTrash)};
    fakes_->trashFake.driveCheck = {c.check, QStringLiteral("Backup")};
    fakes_->desktopFake.chosenFolder = QStringLiteral("/home/kim/Restored");
    open();
    clickRestore(0);
    EXPECT_EQ(dialogBody(c.dialog), c.title + "|" + c.body);
    // Cancel has the focus when the dialog opens, so a Space pressed at once cancels and doesn't
    // start a restore.
    EXPECT_EQ(QApplication::focusWidget(), find("trash.drive.cancel"));
    if (c.inSystemTrash) {
      EXPECT_EQ(find("trash.restoreToFolder"), nullptr);
      click("trash.drive.cancel");
      EXPECT_TRUE(fakes_->desktopFake.dialogTitles.isEmpty());
      EXPECT_EQ(listedIds(), QStringList{"a1"});
      continue;
    }
    click("trash.restoreToFolder");
    EXPECT_EQ(fakes_->desktopFake.dialogTitles, QStringList{tr(t()->trashRestoreToFolderPickerTitle())});
    EXPECT_TRUE(listedIds().isEmpty());
    EXPECT_EQ(snackbarText(), tr(t()->trashRestoredToFolder("/home/kim/Restored")));
    EXPECT_EQ(snackbarName(), "trash.restoredToFolderSnackbar");
    EXPECT_EQ(counted(UsageCounter::trashRestored), 1);
  }

  // No folder chosen: nothing happens.
  fakes_ = std::make_unique<testing::FakeAppServices>();
  fakes_->trashFake.entries = {entry("a1")};
  fakes_->trashFake.driveCheck = {DriveCheck::missing, QStringLiteral("Backup")};
  open();
  clickRestore(0);
  click("trash.restoreToFolder");
  EXPECT_EQ(listedIds(), QStringList{"a1"});
  EXPECT_EQ(counted(UsageCounter::trashRestored), 0);
}

// At 1200 the column is capped at 720 and the rest is split: (1200 - 720) / 2 = 240 on the left.
// At 600 the cap doesn't apply, and margins of 16 on both sides leave 600 - 32 = 568.
TEST_F(TrashScreenTest, ContentIsAtMost720WideAndCentred) {
  fakes_->trashFake.entries = {entry("a1")};
  const struct {
    int window;
    int left;
    int width;
  } cases[] = {{1200, 240, 720}, {600, 16, 568}};  // the page's column, its rows flush with its edges
  for (const auto& c : cases) {
    open({c.window, 800});
    QListView* list = screen_->list();
    const QPoint topLeft = list->mapTo(navigator_.get(), QPoint(0, 0));
    EXPECT_EQ(topLeft.x(), c.left) << c.window;
    EXPECT_EQ(list->width(), c.width) << c.window;
  }
}

TEST_F(TrashScreenTest, RowsStayClearOfTheScrollBarOfAListThatScrolls) {
  // Twelve rows don't fit a window 500 high, so the vertical bar must show; the checks below would
  // mean nothing without it, hence the ASSERT.
  for (int i = 0; i < 12; ++i) fakes_->trashFake.entries.push_back(entry("a" + std::to_string(i)));
  open({600, 500});
  QListView* list = screen_->list();
  ASSERT_TRUE(list->verticalScrollBar()->isVisible());
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
  const QRect row = list->visualRect(screen_->model().index(0));
  // QRect::right() is x + width - 1, the last column inside, so the limit is the viewport's width
  // minus 1.
  EXPECT_LE(row.right(), list->viewport()->width() - 1);
  EXPECT_LE(screen_->rowDelegate().layout(row).restore.right(), list->viewport()->width() - 1);
}

// At 300 wide a link must wrap onto more lines rather than cut its label or shrink to an icon.
TEST_F(TrashScreenTest, LinksKeepTheirWholeLabelsInANarrowWindow) {
  fakes_->trashFake.entries = {entry("s1", true)};
  appLocale().setValue(l10n::parseLocale("de"));  // the longest labels
  for (const int window : {1024, 300}) {
    SCOPED_TRACE(window);
    open({window, 700});
    for (const char* name : {"trash.openPhotos", "trash.openSystemTrash"}) {
      auto* link = find<KitButton>(name);
      ASSERT_NE(link, nullptr) << name;
      EXPECT_FALSE(link->showsIconOnly()) << name;
      EXPECT_TRUE(testing::findClippedText(link).empty()) << name;
      // Narrower than its label's line, a link goes on over more lines.
      EXPECT_EQ(link->height() > KitButton::kHeight, link->width() < link->sizeHint().width()) << name;
    }
  }
  // The last window opened was the 300 one, so here the link must really have wrapped, where the
  // loop only checks that height and width agree.
  EXPECT_GT(find<KitButton>("trash.openSystemTrash")->height(), KitButton::kHeight);
  // The locale is global and would leave later tests in German.
  appLocale().setValue(std::nullopt);
}

// Over the real trash front on an in-memory library, with real files; the trash never
// empties itself (the entries are older than its 30 days).
class TrashScreenFrontTest : public TrashScreenTest {
 protected:
  TrashScreenFrontTest() {
    // Members are ready before this body runs, so trash_ can be lent to the fakes by plain
    // pointer. Both settings live in fakes_: a test of this fixture that swaps in new fakes has to
    // make them again.
    fakes_->settingsFake.stored.autoEmptyTrashDays = 0;
    fakes_->trashInstead = trash_.get();
  }

  QTemporaryDir support_;
  testing::FakeTrashLibrary library_;
  TrashDriveStore drives_{support_.filePath(QStringLiteral("trash_drives.json"))};
  TrashIndexLock lock_;
  // Takes the three members above it and serves trash_ below, which fixes the order of
  // declaration.
  TrashApi front_{library_, drives_, lock_};
  std::unique_ptr<TrashService> trash_ = makeTrashService(front_);
};

TEST_F(TrashScreenFrontTest, ARestoreWaitsForTheRunningActionsLock) {
  library_.entries = {entry("a1"), entry("b2")};
  open();
  testing::Gate gate;
  QStringList callsWhileHeld;
  // The holder takes the lock and stops at the gate. Once let through, it notes the calls made so
  // far as its last act under the lock, so a restore that ignored the lock would be among them.
  auto holding = lock_.run([&](const Holder&) -> QCoro::Task<> {
    co_await gate.passage();
    callsWhileHeld = library_.calls;
  });
  // Drops the calls of the opening's own listing, so that what follows stems from the restore.
  library_.calls.clear();
  clickRestore(0);
  gate.open();
  testing::awaitTask(std::move(holding));
  EXPECT_FALSE(callsWhileHeld.contains("restore a1")) << "the restore ran inside another action";
  // Then the listing: the maintenance's and the screen's.
  waitUntil([&] { return library_.calls.size() >= 3 && !screen_->isLoading(); });
  // The search starts at the restore, so calls made before it don't matter, but what follows it
  // has to be exactly two listings.
  EXPECT_EQ(library_.calls.mid(library_.calls.indexOf("restore a1")), (QStringList{"restore a1", "list", "list"}));
}

// The store says a1's drive was /media/kim/Backup-not-mounted, a place that isn't there, which
// leads to the missing-drive dialog and on to a chosen folder. Holiday.jpg is taken in it, so the
// copy gets a number before its extension: Holiday (2).jpg.
TEST_F(TrashScreenFrontTest, RestoringIntoAFolderThatHoldsTheNameAddsANumber) {
  library_.entries = {entry("a1", false, QStringLiteral("/media/kim/Backup/Holiday.jpg"), 64)};
  testing::awaitTask(
      drives_.add({{QStringLiteral("a1"), QStringLiteral("/media/kim/Backup-not-mounted"), std::nullopt}}));
  QTemporaryDir folder;
  QFile taken(folder.filePath(QStringLiteral("Holiday.jpg")));
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.write("someone else's");
  taken.close();
  fakes_->desktopFake.chosenFolder = folder.path();
  open();
  clickRestore(0);
  waitUntil([&] { return find("trash.driveMissing") != nullptr; });  // the drive check runs on a worker
  click("trash.restoreToFolder");
  waitUntil([&] { return QFile::exists(folder.filePath(QStringLiteral("Holiday (2).jpg"))) && listedIds().isEmpty(); });
  QFile copy(folder.filePath(QStringLiteral("Holiday (2).jpg")));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  // The 64 x bytes are the trashed photo's, not the text of the file that held the name.
  EXPECT_EQ(copy.readAll(), QByteArray(64, 'x'));
  EXPECT_EQ(snackbarText(), tr(t()->trashRestoredToFolder(folder.path().toStdString())));
}

}  // namespace
}  // namespace tovrin::app
