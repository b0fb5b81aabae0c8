/*
 * Builds the trash page's widgets and runs its work as coroutines on the UI thread. What the page
 * shows follows from loading_, loadFailed_, counts_ and the model: load replaces them, and
 * showState turns them into texts and visibility. guarded wraps a change to the trash and ends in
 * load, so restoring reports its success once the rows are current again. Each coroutine makes its
 * guards before its first co_await, since the screen may be gone when it resumes.
 */
#include "screens/trash_screen/trash_screen.h"

#include <QHBoxLayout>
#include <QListView>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/spinner.h"
#include "packages/ui_kit/text_label.h"
#include "packages/ui_kit/wrap_layout.h"
#include "screens/trash_screen/trash_dialogs.h"
#include "screens/trash_screen/trash_list_view.h"
#include "screens/trash_screen/trash_row_delegate.h"
#include "screens/trash_screen/trash_row_text.h"
#include "services/diagnostics/friendly_error.h"
#include "shell/back_button.h"
#include "shell/mounted_guard.h"
#include "shell/snackbar_queue.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/current_stack_trace.h"
#include "utils/detached_task.h"
#include "utils/format_bytes.h"
#include "utils/worker_task.h"
#include "widgets/empty_state_view.h"
#include "widgets/page_column.h"

namespace tovrin::app {

namespace {

constexpr int kFloatingMargin = 16;
constexpr int kSideMargin = 16;

// Fetched at each use rather than kept, so a text made after a wait follows the language of that
// moment. The shared pointer keeps the catalogue alive while a function reads from it.
std::shared_ptr<const AppLocalizations> texts() { return currentLocalizations().catalogue(); }

TextLabel* namedLabel(const QString& name, TextStyle style, ColorRole role) {
  auto* label = new TextLabel(QString(), style, role);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

KitButton* openButton(const QString& name) {
  auto* button = new KitButton(ButtonKind::text, QString());
  button->setObjectName(name);
  button->setIconName(QStringLiteral("open_in_new"));
  button->setLabelWraps(true);  // a link says where it leads, also in a narrow window
  return button;
}

}  // namespace

TrashScreen::TrashScreen(AppServices& services, TrashScreenParts parts, QWidget* parent, DiagnosticsLog& log)
    : QWidget(parent), services_(services), parts_(std::move(parts)), log_(log) {
  setObjectName(QStringLiteral("trash.screen"));
  model_ = new TrashEntryModel(parts_.resolveName, catalogueText(texts()->commonUnknown()), this);
  delegate_ = new TrashRowDelegate(this);
  // A row number holds only for the listing now in the model, so the entry is looked up at the
  // click and handed on by value.
  connect(delegate_, &TrashRowDelegate::restoreClicked, this,
          [this](int row) { detach(restore(model_->entryAt(row))); });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* titleBar = new QHBoxLayout;
  titleBar->setContentsMargins(8, 8, kSideMargin, 8);
  titleBar->addWidget(new BackButton);
  titleBar->addSpacing(8);
  title_ = new TextLabel(QString(), TextStyle::titleLarge);
  titleBar->addWidget(title_, 1);
  column->addLayout(titleBar);

  body_ = new QStackedWidget;
  auto* spinnerPage = new QWidget;
  spinnerPage->setObjectName(QStringLiteral("trash.loading"));
  auto* spinnerLayout = new QVBoxLayout(spinnerPage);
  spinnerLayout->addWidget(new Spinner, 0, Qt::AlignCenter);
  // The spinner is page 0 of the stack and the content page 1; showState selects by these indexes,
  // so the order of the two calls matters.
  body_->addWidget(spinnerPage);
  body_->addWidget(makeContent());
  column->addWidget(body_, 1);

  // In no layout: a direct child of the screen, which placeEmptyButton sets over the content.
  emptyButton_ = new KitButton(ButtonKind::filled, QString(), this);
  emptyButton_->setObjectName(QStringLiteral("trash.empty"));
  emptyButton_->setIconName(QStringLiteral("delete_forever"));
  emptyButton_->setTone(ButtonTone::error());
  connect(emptyButton_, &QAbstractButton::clicked, this, [this] { detach(emptyTrash()); });

  connect(&currentLocalizations(), &CurrentLocalizations::changed, this, &TrashScreen::showState);
  // Needs every widget above to exist, as it sets them without null checks. loading_ starts as
  // true, so the spinner is up before the first listing begins.
  showState();
  // From the event loop: by then the navigator holds the screen, which listing checks.
  QTimer::singleShot(0, this, [this] { detach(load()); });
}

// Builds the content page with its texts left blank for showState to fill. The list, the empty
// message and the failure message share the space below the summary, and showState lets exactly
// one of them be visible.
QWidget* TrashScreen::makeContent() {
  content_ = new QWidget;
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  notes_ = namedLabel(QStringLiteral("trash.notes"), TextStyle::bodySmall, ColorRole::onSurfaceVariant);
  column->addWidget(notes_);
  // The buttons go one under the other when the page is too narrow for both.
  auto* buttonRow = new QWidget;
  auto* buttons = new WrapLayout(buttonRow, 8, 8);
  buttons->setContentsMargins(0, 0, 0, 0);
  openPhotos_ = openButton(QStringLiteral("trash.openPhotos"));
  connect(openPhotos_, &QAbstractButton::clicked, this, &TrashScreen::openPhotos);
  openSystemTrash_ = openButton(QStringLiteral("trash.openSystemTrash"));
  connect(openSystemTrash_, &QAbstractButton::clicked, this, [this] { detach(openSystemTrash()); });
  buttons->addWidget(openPhotos_);
  buttons->addWidget(openSystemTrash_);
  column->addWidget(buttonRow);

  summary_ = namedLabel(QStringLiteral("trash.summary"), TextStyle::bodyMedium, ColorRole::onSurfaceVariant);
  column->addWidget(summary_);
  auto* list = new TrashListView;
  list->setViewportMargins(0, 0, 0, kListBottomMargin);
  list_ = list;
  list_->setObjectName(QStringLiteral("trash.list"));
  list_->setModel(model_);
  list_->setItemDelegate(delegate_);
  // The view measures one row and takes its height for the others, which keeps a long listing
  // cheap to lay out; the delegate must therefore give all rows the same size.
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setMouseTracking(true);
  list_->viewport()->setAutoFillBackground(false);  // the page's own shade behind the rows
  column->addWidget(list_, 1);

  emptyState_ = new EmptyStateView(QStringLiteral("delete_outline"), ColorRole::outline);
  emptyState_->setObjectNames(QStringLiteral("trash.emptyMessage"));
  loadFailedState_ = new EmptyStateView(QStringLiteral("error_outline"), ColorRole::error);
  loadFailedState_->setObjectNames(QStringLiteral("trash.loadFailed"));
  connect(loadFailedState_, &EmptyStateView::actionClicked, this, [this] { detach(load()); });
  for (EmptyStateView* state : {emptyState_, loadFailedState_}) column->addWidget(state, 1);

  return pageColumn(content_);
}

// Sets the whole page from the members alone, so it can run at any time once the widgets exist:
// when a listing starts or ends and when the language changes. While a new listing runs, the
// counts of the last one stay in force behind the spinner.
void TrashScreen::showState() {
  const auto t = texts();
  title_->setText(catalogueText(t->commonTrash()));
  list_->setAccessibleName(catalogueText(t->commonTrash()));
  delegate_->setRestoreLabel(catalogueText(t->trashScreenRestoreButton()));
  body_->setCurrentIndex(loading_ ? 0 : 1);

  const bool anySystem = counts_.anyInSystemTrash();
  const bool hasEntries = counts_.listed > 0;
  QString notes = catalogueText(t->trashScreenPhotosLibraryNote());
  if (anySystem) notes += QLatin1Char(' ') + catalogueText(t->trashScreenSystemTrashNote());
  notes_->setText(notes);
  openPhotos_->setText(catalogueText(t->recentlyDeletedOpenPhotosButton()));
  openSystemTrash_->setText(catalogueText(t->trashScreenOpenSystemTrash()));
  openSystemTrash_->setVisible(anySystem && services_.trash().canOpenSystemTrash());
  summary_->setText(catalogueText(t->trashScreenItemCountSummary(static_cast<int64_t>(counts_.listed),
                                                                 formatBytes(counts_.totalBytes).toStdString())));
  summary_->setVisible(hasEntries);
  list_->setVisible(hasEntries);
  emptyState_->setTitle(catalogueText(t->trashScreenEmptyMessage()));
  emptyState_->setDetail(catalogueText(t->trashScreenEmptyDetail()));
  // With nothing listed, loadFailed_ decides between the two messages, so a trash that could not
  // be read is not shown as an empty one.
  emptyState_->setVisible(!hasEntries && !loadFailed_);
  loadFailedState_->setTitle(catalogueText(t->trashScreenLoadFailed()));
  loadFailedState_->setActionText(catalogueText(t->trashScreenTryAgainButton()));
  loadFailedState_->setVisible(!hasEntries && loadFailed_);
  emptyButton_->setText(catalogueText(t->trashScreenEmptyTrashButton()));
  emptyButton_->setVisible(hasEntries);
  // Outside a layout a new text does not resize the button by itself, and its position depends on
  // its width, so both are renewed here.
  emptyButton_->adjustSize();
  placeEmptyButton();
  // The restore label is painted by the delegate and is no widget of its own, so a changed text
  // appears only after a repaint.
  list_->viewport()->update();
}

void TrashScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeEmptyButton();
}

void TrashScreen::placeEmptyButton() {
  // At the right edge of the page's column, so it stays by the rows in a wide window.
  const QSize size = emptyButton_->sizeHint();
  // With a width of 1000 and a column that starts at 100, the right edge is 900, and a button 180
  // wide starts at 720. In a height of 600, a button 40 high has its top at 600 - 16 - 40 = 544.
  const int right = width() - pageColumnLeft(width());
  emptyButton_->setGeometry(right - size.width(), height() - kFloatingMargin - size.height(), size.width(),
                            size.height());
  // The stack fills the same area as a sibling; raising keeps the button above it.
  emptyButton_->raise();
}

// Loads the settings, runs the maintenance with them, fetches the entries and has a worker make
// the listing. Nothing but the spinner changes until the result is complete, and then the whole
// state is replaced at once.
QCoro::Task<> TrashScreen::load() {
  const MountedGuard mounted(this);
  // Local references, because services_ and log_ are members that can no longer be read once the
  // screen is deleted, while the log is still needed in the handlers below.
  AppServices& services = services_;
  const ServicesAlive alive(services);
  DiagnosticsLog& log = log_;
  // Listings can overlap, for instance after two quick restores. If this one holds 3 and another
  // starts and takes 4, the comparison after the last wait drops this result, and the newer
  // listing ends the spinner.
  const int generation = ++generation_;
  loading_ = true;
  showState();
  try {
    QCoro::Task<AppSettings> loadingSettings = services.settings().load();
    const AppSettings settings = co_await loadingSettings;
    // The trash service is used next, so the services must have outlasted the wait. The screen is
    // not needed yet: maintenance goes on even when the user has left.
    if (!alive) co_return;
    QCoro::Task<qint64> maintaining = services.trash().runMaintenance(settings);
    co_await maintaining;
  } catch (const std::exception& error) {
    log.error(QStringLiteral("trash_maintenance"), error, {}, QStringLiteral("warn"));
  }
  if (!mounted) co_return;
  // Stays without a value when the service or the worker throws, which tells a failed listing from
  // an empty trash.
  std::optional<TrashListing> listing;
  try {
    QCoro::Task<std::vector<bridge::TrashEntryDto>> listingTrash = services.trash().list();
    std::vector<bridge::TrashEntryDto> all = co_await listingTrash;
    // The entries move into the closure, so the two threads share none of them; mutable is what
    // lets the closure move them on into the listing.
    QCoro::Task<TrashListing> reading =
        onWorker([all = std::move(all)]() mutable { return TrashListing::of(std::move(all)); });
    listing = co_await reading;
  } catch (const std::exception& error) {
    // Said once, in place of the list, beside the button that lists again.
    log.error(QStringLiteral("trash_load"), error);
  }
  // mounted is asked first, because generation_ and the members set below belong to the screen.
  if (!mounted || generation != generation_) co_return;
  loadFailed_ = !listing.has_value();
  // A default listing stands in for the failed one, so rows from an earlier listing do not stay
  // behind under the failure message.
  if (!listing) listing.emplace();
  // Counts and entries change with no wait between them, so a click finds both from the same
  // listing.
  counts_ = listing->counts;
  model_->setEntries(std::move(listing->entries));
  loading_ = false;
  showState();
}

// Runs `action` and lists again whether it threw or not, unless the screen has left. The returned
// task ends only after that listing. Callers pass lambdas that capture their locals by reference,
// which holds because each caller awaits this task before its own frame ends.
QCoro::Task<> TrashScreen::guarded(std::function<QCoro::Task<>()> action) {
  const MountedGuard mounted(this);
  DiagnosticsLog& log = log_;
  try {
    // The lambda's coroutine reads its captures from the closure, so the closure must outlive the
    // task; as a parameter, `action` lives in this coroutine's frame until the wait is over.
    QCoro::Task<> acting = action();
    co_await acting;
  } catch (const std::exception& error) {
    log.error(QStringLiteral("trash_action"), error, {}, QStringLiteral("error"),
              QString::fromStdString(currentStackTrace()));
    // What the library declared for the user (a full disk, say) tells more than "try again".
    if (mounted) showActionFailed(declaredErrorText(error));
  }
  if (!mounted) co_return;
  QCoro::Task<> listing = load();
  co_await listing;
}

// Checks the drive before touching the trash; a drive that is not ok leads to the offer of another
// folder, and a refusal ends here with nothing changed. The entry is held by value because the new
// listing replaces the model's rows while its path may still be needed.
QCoro::Task<> TrashScreen::restore(bridge::TrashEntryDto entry) {
  const MountedGuard mounted(this);
  AppServices& services = services_;
  const ServicesAlive alive(services);
  QCoro::Task<RestoreDriveCheck> checking = services.trash().checkRestoreDrive(entry);
  const RestoreDriveCheck drive = co_await checking;
  if (!mounted) co_return;
  if (drive.check != DriveCheck::ok) {
    QCoro::Task<bool> asking = askRestoreElsewhere(this, {drive.check, drive.drive, entry.inSystemTrash});
    const bool toFolder = co_await asking;
    if (!mounted || !toFolder) co_return;
    QCoro::Task<> restoring = restoreToFolder(std::move(entry));
    co_await restoring;
    co_return;
  }

  // Remains `failed` when the service throws anything but the two types caught below. guarded has
  // then logged and shown the error, so no further message follows here.
  enum class Outcome { failed, restored, gone, driveNotConnected } outcome = Outcome::failed;
  const QString id = QString::fromStdString(entry.id);
  QCoro::Task<> guarding = guarded([&services, id, &outcome]() -> QCoro::Task<> {
    // These two endings are caught before guarded can see them, so they are not logged as failures
    // and each gets its own message after the new listing.
    try {
      QCoro::Task<> restoring = services.trash().restore(id);
      co_await restoring;
      outcome = Outcome::restored;
    } catch (const TrashEntryGone&) {
      outcome = Outcome::gone;
    } catch (const TrashDriveNotConnected&) {
      outcome = Outcome::driveNotConnected;
    }
  });
  co_await guarding;
  // A restore that succeeded counts even if the user left meanwhile, so the services are checked
  // before counting and the screen only before showing something.
  if (!alive) co_return;
  if (outcome == Outcome::restored) services.usage().count(usage::UsageCounter::trashRestored);
  if (!mounted) co_return;
  const auto t = texts();
  if (outcome == Outcome::restored) {
    showSnackbar(catalogueText(t->trashScreenRestored()), QStringLiteral("trash.restoredSnackbar"));
  } else if (outcome == Outcome::gone) {
    showSnackbar(catalogueText(t->trashScreenNoLongerInSystemTrash()));
  } else if (outcome == Outcome::driveNotConnected) {
    // Reached when the drive passed the first check but the restore found it not connected. Its
    // name then comes from the original path: "/media/kim/Photos/a.jpg" gives "Photos".
    const QString driveName = trashDriveName(QString::fromStdString(entry.originalPath));
    QCoro::Task<bool> informing = askRestoreElsewhere(this, {DriveCheck::missing, driveName, true});
    co_await informing;
  }
}

QCoro::Task<> TrashScreen::restoreToFolder(bridge::TrashEntryDto entry) {
  const MountedGuard mounted(this);
  AppServices& services = services_;
  const ServicesAlive alive(services);
  const QString title = catalogueText(texts()->trashRestoreToFolderPickerTitle());
  QCoro::Task<std::optional<QString>> picking = services.desktop().pickFolder(this, title);
  const std::optional<QString> folder = co_await picking;
  // Cancelling the picker ends here, before guarded, so the trash is neither changed nor listed
  // again.
  if (!mounted || !folder) co_return;
  // Gets its value only when the service returns normally; without one, guarded has already
  // reported the failure.
  std::optional<QString> written;
  QCoro::Task<> guarding = guarded([&services, &entry, &folder, &written]() -> QCoro::Task<> {
    QCoro::Task<QString> restoring = services.trash().restoreToFolder(entry, *folder);
    written = co_await restoring;
  });
  co_await guarding;
  if (!written || !alive) co_return;
  services.usage().count(usage::UsageCounter::trashRestored);
  if (!mounted) co_return;
  showSnackbar(catalogueText(texts()->trashRestoredToFolder(folder->toStdString())),
               QStringLiteral("trash.restoredToFolderSnackbar"));
}

QCoro::Task<> TrashScreen::emptyTrash() {
  const MountedGuard mounted(this);
  AppServices& services = services_;
  const ServicesAlive alive(services);
  QCoro::Task<bool> asking = askEmptyTrash(this, counts_.inAppTrash, counts_.anyInSystemTrash());
  const bool confirmed = co_await asking;
  if (!mounted || !confirmed) co_return;
  QStringList ids;
  // Read after the answer, so these are the ids of the model at that moment. They live in this
  // coroutine's frame, so the removal can go on when the screen has left.
  for (const bridge::TrashEntryDto& entry : model_->entries()) ids << QString::fromStdString(entry.id);
  bool emptied = false;
  QCoro::Task<> guarding = guarded([&services, &ids, &emptied]() -> QCoro::Task<> {
    QCoro::Task<> removing = services.trash().remove(ids);
    co_await removing;
    // Not reached when the removal throws, so only a completed one is counted.
    emptied = true;
  });
  co_await guarding;
  if (emptied && alive) services.usage().count(usage::UsageCounter::trashEmptied);
}

void TrashScreen::openPhotos() {
  // An unset opener and one that returns false end in the same message.
  if (parts_.openPhotosApp && parts_.openPhotosApp()) return;
  showSnackbar(catalogueText(texts()->recentlyDeletedOpenPhotosFailedMac()));
}

QCoro::Task<> TrashScreen::openSystemTrash() {
  const MountedGuard mounted(this);
  // services_ is read before the first wait, while the screen is still there; afterwards only the
  // result is used until mounted has been asked.
  QCoro::Task<SystemTrashOpening> opening = services_.trash().openSystemTrash();
  const SystemTrashOpening opened = co_await opening;
  if (!mounted || opened.opened) co_return;
  showSnackbar(catalogueText(texts()->trashScreenOpenSystemTrashFailed(opened.trashFolder.toStdString())),
               QStringLiteral("trash.openSystemTrashFailed"));
}

void TrashScreen::showActionFailed(const std::optional<QString>& declared) {
  showSnackbar(declared.value_or(catalogueText(texts()->trashScreenActionFailed())));
}

void TrashScreen::showSnackbar(const QString& text, const QString& objectName) {
  SnackbarRequest request;
  request.text = text;
  request.objectName = objectName;
  request.from = this;
  // Detached, so the caller goes on without waiting for the queue to finish with the message.
  detach(SnackbarQueue::of(this).show(std::move(request)));
}

}  // namespace tovrin::app
