/*
 * Shows the queue of photos waiting for deletion and runs the commit over it. The queue in
 * pending_ and the flag busy_ are the source of what is drawn: code changes them and then calls
 * rebuild(), which refreshes the title, rows, buttons and notes. Removing, committing and planning
 * are coroutines started with detach(); each takes a MountedGuard first and checks it after an
 * await before touching members, because the screen may close meanwhile. A commit drops the
 * committed rows, offers their undo in a snackbar and takes restored photos back into the queue.
 */
#include "screens/commit/commit_review_screen.h"

#include <QHBoxLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "packages/ui_kit/card.h"
#include "packages/ui_kit/elevated_bar.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/spinner.h"
#include "packages/ui_kit/text_label.h"
#include "screens/commit/commit_snackbar.h"
#include "screens/commit/pending_delete_delegate.h"
#include "screens/commit/pending_delete_model.h"
#include "services/deletion/off_drive_candidates.h"
#include "services/photos/cloud_path_hints.h"
#include "shell/back_button.h"
#include "shell/dialogs.h"
#include "shell/mounted_guard.h"
#include "shell/snackbar_queue.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "utils/format_bytes.h"
#include "utils/product_name.h"
#include "widgets/empty_state_view.h"
#include "widgets/page_column.h"

namespace tovrin::app {

namespace {

// The translucent layer over the rows while a commit or a removal runs: it takes every click.
class BusyLayer final : public QWidget {
 public:
  explicit BusyLayer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("commit.busy"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 96);"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new Spinner(this), 0, Qt::AlignCenter);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

// Both values also feed the left margin of the skip button in buildBody(), which keeps its label
// in line with the note's text.
constexpr int kNoteIconSize = 24;
constexpr int kNoteIconGap = 12;

QString pathOf(const bridge::PhotoDto& photo) { return QString::fromStdString(photo.path); }

}  // namespace

CommitReviewScreen::CommitReviewScreen(AppServices& services, std::vector<bridge::PhotoDto> pending,
                                       std::shared_ptr<CommitActions> actions, std::shared_ptr<CommitDialogs> dialogs,
                                       std::shared_ptr<AfterCommitPrompts> prompts, QWidget* parent)
    : QWidget(parent),
      services_(services),
      actions_(std::move(actions)),
      dialogs_(std::move(dialogs)),
      prompts_(std::move(prompts)),
      pending_(std::move(pending)) {
  setObjectName(QStringLiteral("commit.screen"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(buildTitleBar());
  column->addWidget(buildBody(), 1);
  column->addWidget(buildBottomBar());
  SnackbarQueue::setBottomBar(this, bottomBar_);
  // Has to come last: rebuild() writes to widgets that the three build methods create.
  rebuild();
}

// Show events can come more than once in a widget's life, so started_ limits the two loads to the
// first one.
void CommitReviewScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The settings and the plan are asked for once the screen stands in its navigator, so that
  // their answers find it mounted.
  if (started_) return;
  started_ = true;
  detach(loadSettings());
  detach(refreshOffDrive());
}

CommitReviewScreen::~CommitReviewScreen() = default;

QWidget* CommitReviewScreen::buildTitleBar() {
  auto* bar = new QWidget;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 8, 16, 8);
  row->setSpacing(8);
  row->addWidget(new BackButton);
  title_ = new TextLabel(QString(), TextStyle::titleLarge);
  title_->setObjectName(QStringLiteral("commit.title"));
  row->addWidget(title_, 1);
  return bar;
}

// Returns the card and also stores its text label in the caller's pointer through `text`, so that
// the update methods can fill it later. The card's own layout must stay a QVBoxLayout, since
// buildBody() casts it to that type to add the skip button's row.
Card* CommitReviewScreen::buildNote(const QString& objectName, const QString& iconName, TextLabel*& text) {
  auto* note = new Card(ColorRole::surfaceContainerHigh);
  note->setObjectName(objectName);
  auto* column = new QVBoxLayout(note);
  column->setContentsMargins(16, 12, 16, 12);
  auto* row = new QHBoxLayout;
  row->setSpacing(kNoteIconGap);
  auto* icon = new TextLabel(iconGlyph(iconName), TextStyle::bodyLarge, ColorRole::onSurfaceVariant);
  icon->setFont(iconFont(kNoteIconSize));
  icon->setFixedWidth(kNoteIconSize);
  row->addWidget(icon, 0, Qt::AlignTop);
  text = new TextLabel(QString(), TextStyle::bodyMedium, ColorRole::onSurface);
  text->setWordWrap(true);
  row->addWidget(text, 1);
  column->addLayout(row);
  return note;
}

QWidget* CommitReviewScreen::buildBody() {
  auto* body = new QWidget;
  auto* stack = new QVBoxLayout(body);
  stack->setContentsMargins(0, 0, 0, 0);
  // The order of insertion matters: the queue becomes page 0 and the empty state page 1, and
  // rebuild() picks them by these numbers.
  bodyPages_ = new QStackedWidget;
  stack->addWidget(bodyPages_);

  auto* queue = new QWidget;
  auto* column = new QVBoxLayout(queue);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(8);
  syncedNote_ = buildNote(QStringLiteral("commit.syncedNote"), QStringLiteral("cloud"), syncedText_);
  offDriveNote_ = buildNote(QStringLiteral("commit.offDriveNote"), QStringLiteral("usb"), offDriveText_);
  skipCopy_ = new KitButton(ButtonKind::text, QString());
  skipCopy_->setObjectName(QStringLiteral("commit.skipCopy"));
  skipCopy_->setTone(ButtonTone::error());
  // Under the note's text, its label starting where the text starts (a text button pads its label).
  auto* skipRow = new QHBoxLayout;
  skipRow->setContentsMargins(kNoteIconSize + kNoteIconGap - KitButton::kTextPadding, 0, 0, 0);
  skipRow->addWidget(skipCopy_);
  skipRow->addStretch(1);
  static_cast<QVBoxLayout*>(offDriveNote_->layout())->addLayout(skipRow);
  connect(skipCopy_, &QAbstractButton::clicked, this, [this] { detach(commitSkippingCopy()); });
  changedNote_ = buildNote(QStringLiteral("commit.changedNote"), QStringLiteral("history"), changedText_);
  for (Card* note : {changedNote_, syncedNote_, offDriveNote_}) {
    auto* margin = new QHBoxLayout;
    margin->setContentsMargins(kPageSideInset, 0, kPageSideInset, 0);
    margin->addWidget(note);
    column->addLayout(margin);
  }

  // The label callback holds its own share of the actions and does not capture the screen.
  model_ = new PendingDeleteModel(
      services_.commit(), [actions = actions_](const bridge::PhotoDto& photo) { return actions->categoryLabel(photo); },
      this);
  auto* delegate = new PendingDeleteDelegate(this);
  list_ = new QListView;
  list_->setObjectName(QStringLiteral("commit.rows"));
  list_->setModel(model_);
  list_->setItemDelegate(delegate);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setUniformItemSizes(false);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setMouseTracking(true);
  list_->viewport()->setAutoFillBackground(false);
  // The row number is turned into a photo at once and the photo is passed by value, so the removal
  // does not depend on a row number that may mean something else after an await. A request during
  // a running commit or removal is ignored.
  connect(delegate, &PendingDeleteDelegate::removeRequested, this, [this](int row) {
    if (busy_) return;
    if (const std::optional<bridge::PhotoDto> photo = model_->photoAt(row)) detach(removeFromQueue(*photo));
  });
  column->addWidget(list_, 1);
  // The rows are cards that keep the page's side insets themselves.
  bodyPages_->addWidget(pageColumn(queue, ColumnInsets::ownedByContent));

  const auto texts = currentLocalizations().catalogue();
  auto* empty = new EmptyStateView(QStringLiteral("task_alt"), ColorRole::primary);
  empty->setObjectNames(QStringLiteral("commit.empty"));
  empty->setTitle(catalogueText(texts->commitReviewScreenEmptyMessage()));
  empty->setDetail(catalogueText(texts->commitReviewScreenEmptyDetail()));
  bodyPages_->addWidget(empty);

  // A child of the body but in no layout, so its geometry is set by hand in resizeEvent() and
  // rebuild().
  busyLayer_ = new BusyLayer(body);
  busyLayer_->hide();
  return body;
}

QWidget* CommitReviewScreen::buildBottomBar() {
  bottomBar_ = new ElevatedBar;
  auto* row = new QHBoxLayout(bottomBar_);
  row->setContentsMargins(kPageSideInset, ElevatedBar::shadowHeight() + 12, kPageSideInset, 12);
  commitButton_ = new KitButton(ButtonKind::filled, QString());
  commitButton_->setObjectName(QStringLiteral("commit.commit"));
  commitButton_->setIconName(QStringLiteral("delete_forever"));
  commitButton_->setMaximumWidth(kPageActionWidth);
  // Only the button has a stretch factor, so it takes the width up to kPageActionWidth; the two
  // spacers share what is left over and keep it centred.
  row->addStretch(0);
  row->addWidget(commitButton_, 1);
  row->addStretch(0);
  connect(commitButton_, &QAbstractButton::clicked, this, [this] { detach(commit()); });
  return bottomBar_;
}

void CommitReviewScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (busyLayer_) busyLayer_->setGeometry(busyLayer_->parentWidget()->rect());
}

// Fetches the one setting the synced note needs. The value goes into a local first and reaches the
// member only after the mounted check.
QCoro::Task<> CommitReviewScreen::loadSettings() {
  const MountedGuard mounted(this);
  std::optional<qint64> days;
  try {
    QCoro::Task<AppSettings> loading = services_.settings().load();
    days = (co_await loading).autoEmptyTrashDays;
  } catch (...) {
    co_return;  // the synced note waits for the settings; without them it stays hidden
  }
  if (!mounted) co_return;
  autoEmptyTrashDays_ = days;
  updateSyncedNote();
}

// Works in two awaited steps: choose the candidates from a copy of the queue, then plan the space
// for them. The previous plan stays in place until the new one is complete, and a screen closed
// after either step gets no update. Run it again whenever the queue changes.
QCoro::Task<> CommitReviewScreen::refreshOffDrive() {
  const MountedGuard mounted(this);
  CommitServices& commitServices = services_.commit();
  const std::vector<bridge::PhotoDto> photos = pending_;  // the walk outlives a closed screen
  QCoro::Task<QList<bridge::PhotoDto>> choosing = offDriveCandidates(commitServices, photos);
  QList<bridge::PhotoDto> candidates = co_await choosing;
  if (!mounted) co_return;
  QCoro::Task<OffDriveSpacePlan> planning = commitServices.planOffDrive(candidates);
  OffDriveSpacePlan plan = co_await planning;
  if (!mounted) co_return;
  offDrivePlan_ = std::move(plan);
  updateOffDriveNote();
}

void CommitReviewScreen::setBusy(bool busy) {
  busy_ = busy;
  rebuild();
}

// Brings every widget in line with pending_, busy_ and the stored note data. It can be called
// repeatedly, and must be called after a change to the queue or the flag, as nothing else watches
// them.
void CommitReviewScreen::rebuild() {
  const auto texts = currentLocalizations().catalogue();
  const qint64 count = static_cast<qint64>(pending_.size());
  title_->setText(catalogueText(texts->commitReviewScreenTitle(count)));
  list_->setAccessibleName(title_->text());
  // Skips the model when the queue is the same, so merely switching busy on or off does not refill
  // the list.
  if (model_->pending() != pending_) model_->setPending(pending_);
  bodyPages_->setCurrentIndex(pending_.empty() ? 1 : 0);
  bottomBar_->setVisible(!pending_.empty());
  commitButton_->setText(catalogueText(texts->commitReviewScreenCommitButton(count)));
  // The busy layer covers the body only, so the commit button in the bottom bar has to be disabled
  // separately.
  commitButton_->setEnabled(!busy_);
  skipCopy_->setEnabled(!busy_);
  busyLayer_->setGeometry(busyLayer_->parentWidget()->rect());
  busyLayer_->setVisible(busy_);
  // The layer shares its parent with the page stack and must lie above it to receive the clicks.
  busyLayer_->raise();
  updateSyncedNote();
  updateOffDriveNote();
  updateChangedNote();
}

// Collects the queued photos whose path looks cloud-synced and joins two sentences: what syncing
// means for them and how they can be restored. It reads the queue afresh each time, so the count
// follows removals and restores.
void CommitReviewScreen::updateSyncedNote() {
  QList<const bridge::PhotoDto*> synced;
  for (const bridge::PhotoDto& photo : pending_) {
    if (looksLikeCloudSyncedPath(pathOf(photo))) synced.append(&photo);
  }
  // The restore sentence needs the settings: the note waits for them.
  const bool shown = autoEmptyTrashDays_.has_value() && !synced.isEmpty();
  syncedNote_->setVisible(shown);
  if (!shown) return;
  const auto texts = currentLocalizations().catalogue();
  QSet<QString> providers;
  bool unnamed = false;
  bool allPreferSystemTrash = true;
  for (const bridge::PhotoDto* photo : synced) {
    const std::optional<QString> provider = cloudProviderName(pathOf(*photo));
    if (provider) {
      providers.insert(*provider);
    } else {
      unnamed = true;
    }
    // One photo of another origin is enough to turn the flag off for the whole note.
    if (services_.commit().originOf(pathOf(*photo)) != PhotoOrigin::file) allPreferSystemTrash = false;
  }
  // The provider is named only when all synced photos share one known name. With three photos, two
  // from the same provider and one without a recognised name, `unnamed` is true and the generic
  // sentence is used with a count of 3.
  const qint64 count = synced.size();
  const QString sync =
      providers.size() == 1 && !unnamed
          ? catalogueText(texts->commitReviewScreenSyncedNote(count, providers.cbegin()->toStdString()))
          : catalogueText(texts->commitReviewScreenSyncedNoteGeneric(count));
  // The flag is tested before the days. When it is false, a setting of 0 gives the "until emptied"
  // sentence and a setting of 30 gives the sentence with 30 days.
  const qint64 days = autoEmptyTrashDays_.value_or(0);
  const QString restore = allPreferSystemTrash
                              ? catalogueText(texts->commitReviewScreenSyncedRestoreSystemTrash(kProductName))
                          : days < 1 ? catalogueText(texts->commitReviewScreenSyncedRestoreUntilEmptied(kProductName))
                                     : catalogueText(texts->commitReviewScreenSyncedRestoreDays(kProductName, days));
  syncedText_->setText(sync + QLatin1Char(' ') + restore);
}

void CommitReviewScreen::updateOffDriveNote() {
  // A plan made before rows were dropped may still name them; the note follows the queue.
  offDriveNote_->setVisible(!offDrivePlan_.isEmpty() && !pending_.empty());
  // An empty plan has no drives to name; the card is hidden by now, so its old texts can stay.
  if (offDrivePlan_.isEmpty()) return;
  const auto texts = currentLocalizations().catalogue();
  const std::string drives = offDrivePlan_.driveNames().toStdString();
  offDriveText_->setText(catalogueText(texts->commitReviewScreenOffDriveNote(
      offDrivePlan_.photos.size(), drives, formatBytes(offDrivePlan_.neededBytes()).toStdString(), kProductName)));
  skipCopy_->setText(catalogueText(texts->commitReviewScreenSkipCopyButton(drives)));
}

// The count comes from the latest commit that produced a result and stays until the next such
// commit. At 0, or with an empty queue, the note is hidden.
void CommitReviewScreen::updateChangedNote() {
  changedNote_->setVisible(changedSinceScan_ > 0 && !pending_.empty());
  if (changedSinceScan_ == 0) return;
  changedText_->setText(
      catalogueText(currentLocalizations().catalogue()->commitReviewScreenChangedNote(changedSinceScan_)));
}

// Keeps the screen busy while the photo's mark is cleared, then takes the row out by id. An
// exception is held back until the screen is known to be mounted, since reporting it needs the
// screen.
QCoro::Task<> CommitReviewScreen::removeFromQueue(bridge::PhotoDto photo) {
  const MountedGuard mounted(this);
  setBusy(true);
  std::exception_ptr failure;
  try {
    QCoro::Task<> removing = actions_->remove(photo);
    co_await removing;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!mounted) co_return;
  std::erase_if(pending_, [&](const bridge::PhotoDto& queued) { return queued.id == photo.id; });
  // Comes after the erase, so the rebuild inside it already shows the shorter queue.
  setBusy(false);
  // The row is gone from this queue, but the photo's mark could not be cleared: it is still a
  // pending deletion in the review, and the user is told so.
  if (failure) showRemovalError(failure);
  QCoro::Task<> planning = refreshOffDrive();
  co_await planning;
}

// Rethrows the stored exception to get its type back. One that is not a std::exception is replaced
// by a generic runtime_error, because there is no exception object of the known base to pass on.
void CommitReviewScreen::showRemovalError(std::exception_ptr error) {
  QString text;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& known) {
    text = services_.diagnostics().friendlyError(QStringLiteral("commit_remove"), known);
  } catch (...) {
    text = services_.diagnostics().friendlyError(QStringLiteral("commit_remove"), std::runtime_error("unknown error"));
  }
  SnackbarRequest request;
  request.text = text;
  request.objectName = QStringLiteral("commit.removeError");
  detach(SnackbarQueue::of(this).show(std::move(request)));
}

// Asks for consent to skip the copy and then runs the ordinary commit with it. The screen is not
// marked busy while the question is open, so it relies on commit() to check the queue and busy_
// again. No consent means nothing is committed.
QCoro::Task<> CommitReviewScreen::commitSkippingCopy() {
  const MountedGuard mounted(this);
  QCoro::Task<std::optional<PermanentDeleteConsent>> asking = dialogs_->confirmSkipCopyOffDrive(offDrivePlan_);
  const std::optional<PermanentDeleteConsent> consent = co_await asking;
  if (!consent || !mounted) co_return;
  QCoro::Task<> committing = commit(consent);
  co_await committing;
}

// Ends in one of three states: a result alone is a success, a result with an error is a partial
// commit, and an error alone is a failure that leaves the queue untouched. The error is stored
// because C++ does not allow co_await inside a catch handler, and the offer to report it must be
// awaited.
QCoro::Task<> CommitReviewScreen::commit(std::optional<PermanentDeleteConsent> skipCopy) {
  if (pending_.empty() || busy_) co_return;
  const MountedGuard mounted(this);
  const std::vector<bridge::PhotoDto> queue = pending_;
  setBusy(true);
  std::optional<CommitResult> result;
  std::exception_ptr error;
  // The commit goes on when the screen closes meanwhile: its actions (and the pipeline they
  // hold) must live until it ends, not only as long as the screen.
  const std::shared_ptr<CommitActions> actions = actions_;
  try {
    QCoro::Task<CommitResult> committing = actions->commit(queue, std::move(skipCopy));
    result = co_await committing;
  } catch (const PartialCommitException& partial) {
    // Turns the part that did go through into a normal result. If 3 of 5 photos were committed
    // before the error, those 3 leave the queue and get an undo like any others, 2 rows stay, and
    // the report is offered afterwards.
    result = CommitResult{static_cast<qint64>(partial.committed().size()),
                          std::make_shared<QList<CommittedDelete>>(partial.committed())};
    error = partial.error();
  } catch (...) {
    error = std::current_exception();
  }
  if (!mounted) co_return;
  setBusy(false);
  if (!result) {
    QCoro::Task<> offering = prompts_->offerCommitFailureReport(this, error);
    co_await offering;
    co_return;
  }
  // Set before dropCommitted(), whose rebuild shows the changed note from this count.
  changedSinceScan_ = result->changedSinceScan.size();
  dropCommitted(*result->entries);
  detach(refreshOffDrive());
  // With no committed entries there is nothing to undo, so no snackbar is shown.
  if (!result->entries->isEmpty()) {
    QPointer<CommitReviewScreen> self(this);
    detach(showCommitSnackbar(this, result->entries, actions_, services_.usage(),
                              [self](std::vector<bridge::PhotoDto> restored) {
                                // The undo may finish after the screen has been deleted or has
                                // left its navigator; the restored photos are then not added here.
                                if (self && MountedGuard(self)) self->appendRestored(std::move(restored));
                              }));
  }
  if (error) {
    QCoro::Task<> offering = prompts_->offerCommitFailureReport(this, error);
    co_await offering;
    co_return;
  }
  // Reached only without an error. Rows still in the queue keep the screen from answering, so the
  // user can deal with them.
  if (mounted && pending_.empty()) answerEntry(this);
}

// Matches by photo id against the entries actually committed, not against what was asked for, so
// photos the commit left out remain queued.
void CommitReviewScreen::dropCommitted(const QList<CommittedDelete>& entries) {
  QSet<qint64> committed;
  for (const CommittedDelete& entry : entries) committed.insert(entry.photo.id);
  std::erase_if(pending_, [&](const bridge::PhotoDto& photo) { return committed.contains(photo.id); });
  rebuild();
}

// Restored photos go to the end of the queue, not back to their old places: with A and C queued,
// undoing B gives A, C, B. The off-drive plan is made again because they may need space too.
void CommitReviewScreen::appendRestored(std::vector<bridge::PhotoDto> photos) {
  if (photos.empty()) return;
  for (bridge::PhotoDto& photo : photos) pending_.push_back(std::move(photo));
  rebuild();
  detach(refreshOffDrive());
}

}  // namespace tovrin::app
