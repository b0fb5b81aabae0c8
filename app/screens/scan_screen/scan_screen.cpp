/*
 * Joins the scan page's controls, the scan run and the pages that follow a scan. The screen shows
 * one of two views, idle or scanning, and showBusy switches between them. Controls change fields
 * and call rebuildIdle, which hands the idle view a fresh snapshot. A press that starts a scan
 * goes through requestScan, then scan or the photo library flow, then ScanRun, whose signals drive
 * the scanning view. The outcome leads back to the idle view with an error, or to the summary page
 * and a possible rescan. Coroutines hold a QPointer to the screen, which may close while they
 * wait.
 */
#include "screens/scan_screen/scan_screen.h"

#include <QApplication>
#include <QFileInfo>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "packages/ui_kit/animated_value.h"
#include "screens/scan_screen/cancel_scan_dialog.h"
#include "screens/scan_screen/scan_run_records.h"
#include "screens/scan_screen/scan_title_bar.h"
#include "screens/scan_screen/scanning_view.h"
#include "screens/scan_screen/tips_reveal.h"
#include "screens/scan_summary_follow_up.h"
#include "services/updates/app_update.h"
#include "shell/dialogs.h"
#include "shell/navigator.h"
#include "theme/motion_preference.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/keeper_welcome/scan_welcome.h"
#include "widgets/keeper_welcome/scan_welcome_anchor.h"
#include "widgets/keeper_welcome/scan_welcome_controller.h"
#include "widgets/page_column.h"
#include "widgets/scan_tips_carousel.h"
#include "widgets/update_prompt.h"

namespace tovrin::app {
namespace {

// The folders link's chevron turns half a turn as the card opens.
constexpr int kChevronTurnMs = 150;
// Progress repaints wait for the next frame, so a burst of events paints once.
constexpr std::chrono::milliseconds kFrame{16};
const QString kSettingsRoute = QStringLiteral("/settings");

bool isLibrarySource(ScanSource source) {
  return source == ScanSource::applePhotos || source == ScanSource::androidLibrary;
}

}  // namespace

ScanScreen::ScanScreen(AppServices& services, ScanScreenSlots parts, QWidget* parent, DiagnosticsLog& log,
                       WelcomeAnimation& welcome)
    : QWidget(parent), services_(services), log_(log), slots_(std::move(parts)) {
  setObjectName(QStringLiteral("home.screen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // `welcome` is the WelcomeAnimation passed in, which the run marks later on; welcome_ is this
  // screen's controller. It is made before the title bar, whose constructor takes it by reference.
  welcome_ = new ScanWelcomeController(
      ScanWelcomeController::autoplayFor(welcome, MotionPreference::instance().animationsEnabled()), this);
  welcomeAnchor_ = new ScanWelcomeAnchor;
  tips_ = new TipsReveal([this]() -> QWidget* { return new ScanTipsCarousel(services_.clock()); }, this);
  foldersChevronTurn_ = new AnimatedValue(0.0, kChevronTurnMs, QEasingCurve::InOutCubic, this);
  // The trash button comes from an optional slot; without one the title bar is given null.
  titleBar_ = new ScanTitleBar(
      services_.recommending().updateChecker(), [this] { showUpdatePromptNow(); },
      slots_.trashButton ? slots_.trashButton() : nullptr, *welcome_, this);
  connect(titleBar_, &ScanTitleBar::settingsPressed, this, [this] { detach(openSettingsPage()); });
  layout->addWidget(titleBar_);

  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  body_ = new QWidget;
  scroll_->setWidget(pageColumn(body_));
  layout->addWidget(scroll_, 1);

  idleHolder_ = new QWidget;
  auto* idleLayout = new QVBoxLayout(idleHolder_);
  idleLayout->setContentsMargins(0, 0, 0, 0);
  scanningView_ = new ScanningView([this]() -> QWidget* { return new ScanTipsCarousel(services_.clock()); });
  connect(scanningView_, &ScanningView::cancelPressed, this, [this] { detach(confirmCancelScan()); });
  auto* pages = new QVBoxLayout(body_);
  pages->setContentsMargins(0, 0, 0, 0);
  pages->addWidget(idleHolder_);
  pages->addWidget(scanningView_);
  showPage(idleHolder_);

  run_ = new ScanRun(services_, this, log, welcome);
  // Runs inside ScanRun::enterScanning, before the stream starts, so the scanning view is up
  // before the first progress event. Clearing the old error here keeps it from coming back with
  // the idle view.
  connect(run_, &ScanRun::scanStarted, this, [this](const AppSettings& settings) {
    stopPreparing();  // a library scan's new clock starts at zero
    settings_ = settings;
    cancelled_ = false;
    error_.reset();
    accessDenied_ = false;
    showBusy(true);
  });
  connect(run_, &ScanRun::scanEnded, this, &ScanScreen::closeCancelDialog);
  connect(run_, &ScanRun::progressChanged, this, &ScanScreen::scheduleProgressRefresh);
  connect(run_, &ScanRun::elapsedChanged, this, &ScanScreen::scheduleProgressRefresh);

  connect(&services_.recommending().updateChecker(), &UpdateChecker::changed, this,
          &ScanScreen::onUpdateCheckerChanged);
  connect(&currentLocalizations(), &CurrentLocalizations::changed, this, [this] {
    titleBar_->retranslate();
    nameScrollArea();
    retranslateIdle();
    refreshProgress();
  });
  // Access to the photo library can change in the system's settings while the application is in
  // the background, so both checks run again when it becomes active.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) return;
    detach(loadPhotosLimited());
    detach(resumeAfterSettings());
  });
  nameScrollArea();
  rebuildIdle();
  detach(loadSettings());
  detach(loadPhotosLimited());
}

ScanScreen::~ScanScreen() {
  // The scene lives in the scroll area, a child destroyed after the controller would be.
  delete welcomeScene_.data();
}

ScanWelcome* ScanScreen::welcomeScene() const { return welcomeScene_; }

void ScanScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The steps below run once, on the first show. showBusy reads the same flag and builds no
  // welcome scene while it is still set.
  if (!firstShow_) return;
  firstShow_ = false;
  // Once laid out: the scene measures its room from the anchor and the body.
  if (!busy_) buildWelcomeScene();
  // After the first frame, as the screen's first paint should not wait for the offer.
  QTimer::singleShot(0, this, [this] { detach(maybeOfferCrashReport()); });
}

// ---- Requests and the run -------------------------------------------------------------------

QCoro::Task<> ScanScreen::requestScan(std::function<QCoro::Task<>()> action) {
  // requesting_ stays set for the whole action, which for a folder scan includes the summary page
  // and its follow-up. Presses during that time are dropped, not queued. Follow-up rescans
  // therefore call runPhotosFlow directly, since this check would turn them away.
  if (requesting_ || busy_) co_return;
  QPointer<ScanScreen> self(this);
  requesting_ = true;
  std::exception_ptr failure;
  try {
    auto acting = action();
    co_await acting;
  } catch (...) {
    // Kept until requesting_ is cleared, as otherwise one failed action would make the screen
    // ignore later requests.
    failure = std::current_exception();
  }
  if (self) requesting_ = false;
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> ScanScreen::scan(ScanRunRequest request) {
  if (request.folders.isEmpty()) co_return;
  QPointer<ScanScreen> self(this);
  // A request without an export folder counts as a folder scan whatever source it names, so its
  // roots get the check below and are remembered by the run.
  if (!request.evictCacheDir) request.source = ScanSource::folders;
  if (request.source == ScanSource::folders) {
    // A folder that cannot be opened would scan as empty and be remembered: say so instead.
    auto checking = unopenableFolderMessage(request.folders.roots());
    const std::optional<QString> refused = co_await checking;
    if (!self) co_return;
    if (refused) {
      showError(*refused, false);
      co_return;
    }
  }
  source_ = request.source;
  subject_ = ScanSubject{source_, request.folders.roots(), false};
  // Passes a copy, because the request is moved into the follow-up after a completed scan.
  auto running = run_->run(request);
  ScanRunOutcome outcome = co_await running;
  if (!self) co_return;
  closeCancelDialog();
  using End = ScanRunOutcome::End;
  // A cancel needs no change of view, as cancelScan has already brought the idle view back. The
  // two failing ends differ in their text alone, which showBusy(false) draws by rebuilding the
  // idle view.
  switch (outcome.end) {
    case End::cancelled:
    case End::gone:
      co_return;
    case End::failed:
    case End::endedWithoutSummary:
      error_ = outcome.errorText;
      accessDenied_ = false;
      showBusy(false);
      co_return;
    case End::completed:
      break;
  }
  auto following = showSummaryAndFollowUp(std::move(request), std::move(outcome));
  co_await following;
}

// Takes the list by value so that it lives in the coroutine's frame across the awaits. The first
// root that fails ends the search; its failure text is not shown, as the message is built from the
// folder's name.
QCoro::Task<std::optional<QString>> ScanScreen::unopenableFolderMessage(QStringList roots) {
  AppServices& services = services_;  // outlives the screen, which may close meanwhile
  for (const QString& root : roots) {
    auto checking = services.photoSources().folderOpenFailure(root);
    const std::optional<QString> failure = co_await checking;
    if (!failure) continue;
    // fileName() is empty for "/" and for a path with a trailing slash, so such a root is named by
    // its full path.
    const QString name = QFileInfo(root).fileName().isEmpty() ? root : QFileInfo(root).fileName();
    co_return catalogueText(currentLocalizations().catalogue()->scanScreenFolderCannotBeOpened(name.toStdString()));
  }
  co_return std::nullopt;
}

// Called for completed runs, where outcome.summary is set; it is dereferenced here without a
// check.
QCoro::Task<> ScanScreen::showSummaryAndFollowUp(ScanRunRequest request, ScanRunOutcome outcome) {
  QPointer<ScanScreen> self(this);
  showBusy(false);
  // Detached, so the summary page does not wait for the notice.
  detach(services_.notices().scanFinished(outcome.summary->totalPhotos));
  Navigator* navigator = Navigator::of(this);
  if (!slots_.summaryPage || !navigator) co_return;
  const bool library = isLibrarySource(source_);
  ScanSummaryRequest summary{
      .roots = request.folders.roots(),
      .summary = withCloudSkips(*outcome.summary, source_ == ScanSource::applePhotos, request.cloudSkipped,
                                request.cloudSkippedBytes),
      .settings = outcome.settings,
      .lowerPriorityRoots = request.folders.lowerPriorityRoots(),
      .scanSource = source_,
      .dates = library ? request.dates : std::nullopt,
      .pickedFolder = std::nullopt,
  };
  auto pushing = navigator->push<ScanSummaryFollowUp>(slots_.summaryPage(summary));
  const std::optional<ScanSummaryFollowUp> followUp = co_await pushing;
  // Closing the summary without choosing a follow-up gives nullopt and ends here.
  if (!self || !followUp) co_return;
  const bool applePhotos = source_ == ScanSource::applePhotos;
  if (*followUp == ScanSummaryFollowUp::chooseScope) {
    if (!applePhotos) co_return;
    auto flowing = runPhotosFlow({.forceScopeStep = true});
    co_await flowing;
    co_return;
  }
  if (*followUp == ScanSummaryFollowUp::downloadCloudOriginals && applePhotos) {
    auto flowing = runPhotosFlow({.allowNetwork = true});
    co_await flowing;
    co_return;
  }
  // Rescans including kept photos (and downloads for other sources) read what the summary saved.
  auto loading = loadSettings();
  co_await loading;
  if (!self || !applePhotos) co_return;  // a folder scan's summary rescans in place
  auto flowing = runPhotosFlow({});
  co_await flowing;
}

QCoro::Task<> ScanScreen::runPhotosFlow(PhotosScanOptions options) {
  if (!slots_.photosFlow) co_return;
  auto flowing = slots_.photosFlow(*this, options);
  co_await flowing;
}

QCoro::Task<> ScanScreen::confirmCancelScan() {
  // The scan goes on while the dialog is open. cancelDialog_ lets closeCancelDialog answer it when
  // the scan ends first.
  QPointer<ScanScreen> self(this);
  auto* content = new CancelScanDialog;
  cancelDialog_ = content;
  auto asking = showDialog<bool>(this, content);
  const std::optional<bool> confirmed = co_await asking;
  if (!self) co_return;
  // A dialog closed without an answer counts as "keep scanning".
  if (confirmed.value_or(false)) cancelScan();
}

void ScanScreen::closeCancelDialog() {
  // Answered as "keep scanning": the run has ended, so a late answer changes nothing.
  if (cancelDialog_) answerEntry(cancelDialog_);
  cancelDialog_ = nullptr;
}

void ScanScreen::cancelScan() {
  // busy_ covers the preparing steps as well as the scan, so one cancel serves both;
  // run_->cancel() does nothing when no scan is running.
  if (!busy_) return;
  if (run_->isActive() && !run_->isScanning()) return;  // the run is already ending
  cancelled_ = true;
  stopPreparing();
  run_->cancel();
  // Brings the idle view back at once. The awaiting scan resumes later with the cancelled outcome
  // and leaves the view alone.
  showBusy(false);
}

// ---- The library flow's preparing steps ---------------------------------------------------

void ScanScreen::beginPreparing(bool withClock) {
  // Drops an earlier ticker and its elapsed time first. Without a clock no ticker is made and the
  // view keeps showing zero.
  stopPreparing();
  preparing_ = true;
  cancelled_ = false;
  error_.reset();
  accessDenied_ = false;
  source_ = ScanSource::applePhotos;
  subject_ = ScanSubject{ScanSource::applePhotos, {}, false};
  preparingProgress_ = ScanProgress{QStringLiteral("preparing"), 0, 0};
  if (withClock) {
    preparingStartedAt_ = services_.clock().monotonic();
    preparingTicker_ = services_.clock().ticker(std::chrono::seconds(1), [this] {
      preparingElapsed_ = services_.clock().monotonic() - preparingStartedAt_;
      scheduleProgressRefresh();
    });
  }
  showBusy(true);
}

void ScanScreen::setPreparingProgress(qint64 done, qint64 total) {
  // Progress that arrives after a cancel, or after the scan itself has begun, is ignored.
  if (!preparing_) return;
  preparingProgress_.at = done;
  preparingProgress_.total = total;
  scheduleProgressRefresh();
}

void ScanScreen::endPreparing() {
  // Once scanStarted has cleared preparing_, this must do nothing: showBusy(false) would hide the
  // scanning view of a running scan.
  if (!preparing_) return;
  stopPreparing();
  showBusy(false);
}

// Leaves the view alone, so a library scan can follow its preparing steps without the idle view
// appearing in between.
void ScanScreen::stopPreparing() {
  preparing_ = false;
  preparingTicker_.reset();
  preparingElapsed_ = std::chrono::milliseconds(0);
}

QCoro::Task<> ScanScreen::resumeAfterSettings() {
  // Resumes only from the access error, and only when this page is in front with nothing running.
  // Clearing error_ further down also keeps the next activation from starting another flow.
  if (!accessDenied_ || !error_ || busy_ || requesting_ || !isCurrentPage()) co_return;
  QPointer<ScanScreen> self(this);
  PhotoAccessStatus status = PhotoAccessStatus::denied;
  try {
    auto asking = services_.photoSources().libraryAccess();
    status = co_await asking;
  } catch (...) {
    co_return;  // the check ends silently when the library cannot tell
  }
  if (status != PhotoAccessStatus::authorized && status != PhotoAccessStatus::limited) co_return;
  // The error may have been replaced while the status was being fetched, so the flag is read
  // again.
  if (!self || !accessDenied_) co_return;
  log_.event(QStringLiteral("photo_permission_resumed"), {{QStringLiteral("os"), QStringLiteral("linux")}});
  showError(std::nullopt);
  // Goes through requestScan like a press, so a request begun meanwhile wins.
  auto requesting = requestScan([this] { return runPhotosFlow({}); });
  co_await requesting;
}

// ---- The view ---------------------------------------------------------------------------------

void ScanScreen::showBusy(bool busy) {
  // False when a scan follows its preparing steps, as busy_ was already true; begin() then runs
  // once for the two together.
  const bool entering = busy && !busy_;
  busy_ = busy;
  titleBar_->setBusy(busy);
  if (busy) {
    delete welcomeScene_.data();  // stops a run; the logo shows again after the next frame
    if (entering) scanningView_->begin();
    showPage(scanningView_);
    refreshProgress();
  } else {
    scanningView_->end();
    // Drops a repaint still waiting for its frame, as the view it was meant for is being hidden.
    refreshTimer_.reset();
    rebuildIdle();
    showPage(idleHolder_);
    if (!firstShow_) buildWelcomeScene();
  }
}

// One page at a time, and only the page shown takes room (a stack would measure the height
// of its hidden pages too): a long idle view does not make the scanning view scroll.
void ScanScreen::showPage(QWidget* page) {
  for (QWidget* each : {idleHolder_, static_cast<QWidget*>(scanningView_)}) each->setVisible(each == page);
}

// Over the scroll area's viewport, the body it measures its room in; it follows the anchor
// as the column scrolls.
void ScanScreen::buildWelcomeScene() {
  if (welcomeScene_) return;
  const QString label = catalogueText(currentLocalizations().catalogue()->scanScreenWelcomeAnimationLabel("Tovrin"));
  QWidget* body = scroll_->viewport();
  welcomeScene_ = new ScanWelcome({welcome_, titleBar_->logo(), welcomeAnchor_, body, label}, body);
}

void ScanScreen::scheduleProgressRefresh() {
  // A pending timer absorbs later calls: ten events within 16 ms give one repaint, which reads the
  // newest values when it fires.
  if (!busy_ || refreshTimer_) return;
  refreshTimer_ = services_.clock().timeout(kFrame, [this] {
    // Cleared before painting, so the next event can schedule a frame again.
    refreshTimer_.reset();
    refreshProgress();
  });
}

void ScanScreen::refreshProgress() {
  if (!busy_) return;
  // Both phases share one view. preparing_ picks whose counts and clock it shows, and scanStarted
  // clears it at the handover.
  if (preparing_) {
    scanningView_->show(preparingProgress_, subject_, preparingElapsed_);
  } else {
    scanningView_->show(run_->progress(), subject_, run_->elapsed());
  }
}

IdleViewState ScanScreen::idleState() const {
  IdleViewState state;
  state.folders = folders_;
  state.recentLibraries = settings_.recentLibraries;
  state.dates = ScanDates::parse(settings_.scanDates);
  state.error = error_;
  state.accessDenied = accessDenied_;
  state.photosLimited = photosLimited_;
  state.showFolders = showFolders_;
  state.recentExpanded = recentExpanded_;
  state.showTips = showTips_;
  state.datesControl = slots_.datesControl;
  state.tips = tips_;
  state.foldersChevronTurn = foldersChevronTurn_;
  state.welcomeAnchor = welcomeAnchor_;
  return state;
}

void ScanScreen::nameScrollArea() {
  scroll_->setAccessibleName(catalogueText(currentLocalizations().catalogue()->scanScreenSelectLibrariesTitle()));
}

// The one route from the screen's fields to the idle view: callers set their fields first and then
// call this. The view is updated in place, and a new one is made at the start and after a language
// change.
void ScanScreen::rebuildIdle() {
  foldersChevronTurn_->animateTo(showFolders_ ? 0.5 : 0.0);
  if (idleView_) {
    idleView_->apply(idleState());
  } else {
    idleView_ = new ScanIdleView(idleState(), *this);
    idleHolder_->layout()->addWidget(idleView_);
    idleView_->show();  // now, not from the event loop: no turn of it without a view
  }
  tips_->setOpen(showTips_);  // laid out in the view: it grows from its place there
}

void ScanScreen::retranslateIdle() {
  if (idleView_) {
    // Hidden at once, since the deletion waits for the event loop and the old view would otherwise
    // show beside its replacement.
    idleView_->hide();
    idleView_->deleteLater();  // a control of the old view may be inside its own signal
    idleView_ = nullptr;
  }
  rebuildIdle();
}

// While busy, the message is only stored; showBusy(false) rebuilds the idle view and shows it
// then. offerFolderScan and setPhotosLimited follow the same rule.
void ScanScreen::showError(std::optional<QString> message, bool accessDenied) {
  error_ = std::move(message);
  accessDenied_ = accessDenied;
  if (!busy_) rebuildIdle();
}

void ScanScreen::offerFolderScan() {
  showFolders_ = true;
  if (!busy_) rebuildIdle();
}

void ScanScreen::setPhotosLimited(bool limited) {
  photosLimited_ = limited;
  if (!busy_) rebuildIdle();
}

bool ScanScreen::isCurrentPage() const {
  const Navigator* navigator = Navigator::of(this);
  return navigator && navigator->isCurrent(this);
}

// ---- The idle view's controls -----------------------------------------------------------------

void ScanScreen::photoLibraryPressed() {
  detach(requestScan([this] { return runPhotosFlow({}); }));
}

void ScanScreen::scanFoldersPressed() {
  // The request gets its own copy of the selection, so later edits to folders_ do not reach a
  // running scan.
  detach(requestScan([this] { return scan(ScanRunRequest{.folders = folders_}); }));
}

void ScanScreen::foldersLinkPressed() {
  showFolders_ = !showFolders_;
  rebuildIdle();
}

void ScanScreen::browsePressed() { detach(browse()); }

QCoro::Task<> ScanScreen::browse() {
  QPointer<ScanScreen> self(this);
  const QString title = catalogueText(currentLocalizations().catalogue()->scanScreenFolderPickerDialogTitle());
  auto picking = services_.desktop().pickFolder(this, title);
  const std::optional<QString> path = co_await picking;
  if (!self || !path) co_return;
  // The folder is remembered before it joins the selection, so a failure here leaves the selection
  // unchanged.
  auto remembering = services_.photoSources().rememberFolder(*path);
  co_await remembering;
  if (!self) co_return;
  // When the selection does not take the path, nothing is counted or redrawn.
  if (!folders_.add(*path)) co_return;
  services_.usage().count(usage::UsageCounter::scanFolderAdded);
  rebuildIdle();
}

void ScanScreen::removeRoot(const QString& path) {
  folders_.remove(path);
  rebuildIdle();
}

void ScanScreen::setLowerPriority(const QString& path, bool lowerPriority) {
  folders_.setLowerPriority(path, lowerPriority);
  rebuildIdle();
}

void ScanScreen::toggleRecent(const QString& path) {
  // toggle returns true when it added the folder; removing one is not counted and leaves the card
  // open or closed as it was.
  if (folders_.toggle(path)) {
    services_.usage().count(usage::UsageCounter::scanFolderAdded);
    showFolders_ = true;
  }
  rebuildIdle();
}

void ScanScreen::setRecentExpanded(bool expanded) {
  recentExpanded_ = expanded;
  rebuildIdle();
}

void ScanScreen::tipsTogglePressed() {
  showTips_ = !showTips_;
  rebuildIdle();
}

void ScanScreen::openPermissionSettings() {
  if (slots_.openPhotoPermissionSettings) slots_.openPhotoPermissionSettings();
}

void ScanScreen::datesChanged(ScanDates dates) { detach(setDates(dates)); }

// ---- Settings and prompts ---------------------------------------------------------------------

QCoro::Task<> ScanScreen::loadSettings() {
  QPointer<ScanScreen> self(this);
  auto loading = services_.settings().load();
  const AppSettings loaded = co_await loading;
  if (!self) co_return;
  // Updated even while busy; the idle view picks it up when it is next rebuilt.
  settings_ = loaded;
  if (!busy_) rebuildIdle();
}

QCoro::Task<> ScanScreen::setDates(ScanDates dates) {
  QPointer<ScanScreen> self(this);
  // Starts from the stored settings rather than settings_, so changes saved elsewhere survive.
  // settings_ follows after the save, so a failed save leaves the shown dates as they were.
  auto loading = services_.settings().load();
  AppSettings stored = co_await loading;
  if (!self) co_return;
  stored.scanDates = dates.serialize();
  auto saving = services_.settings().save(stored);
  co_await saving;
  if (!self) co_return;
  settings_ = stored;
  if (!busy_) rebuildIdle();
}

QCoro::Task<> ScanScreen::loadPhotosLimited() {
  QPointer<ScanScreen> self(this);
  try {
    auto asking = services_.photoSources().libraryAccess();
    const PhotoAccessStatus status = co_await asking;
    if (!self) co_return;
    setPhotosLimited(status == PhotoAccessStatus::limited);
  } catch (...) {
    // The note keeps its last state when the library cannot tell.
  }
}

QCoro::Task<> ScanScreen::openSettingsPage() {
  QPointer<ScanScreen> self(this);
  Navigator* navigator = Navigator::of(this);
  if (!navigator || !navigator->hasRoute(kSettingsRoute)) co_return;
  auto pushing = navigator->pushNamed(kSettingsRoute);
  co_await pushing;
  if (!self) co_return;
  // Read again on return, as the settings page may have changed what the idle view shows.
  detach(loadSettings());
}

QCoro::Task<> ScanScreen::maybeOfferCrashReport() {
  if (crashReportOffered_ || !slots_.diagnosticsOffer || !isCurrentPage()) co_return;
  if (!services_.diagnostics().previousUncleanRun()) co_return;
  // Set before the await, so the offer cannot be made twice while the first is still open.
  crashReportOffered_ = true;
  auto offering = slots_.diagnosticsOffer(this);
  co_await offering;
}

void ScanScreen::onUpdateCheckerChanged() {
  UpdateChecker& checker = services_.recommending().updateChecker();
  // A change that arrives while another page is in front leaves updatePromptShown_ unset, so a
  // later change can still prompt.
  if (updatePromptShown_ || !isCurrentPage()) return;
  if (checker.status() != UpdateCheckStatus::updateAvailable || !checker.release()) return;
  updatePromptShown_ = true;
  showUpdatePromptNow();
}

// The title bar calls this directly, so the prompt can be opened again after the automatic one has
// been shown.
void ScanScreen::showUpdatePromptNow() {
  UpdateChecker& checker = services_.recommending().updateChecker();
  if (!checker.release()) return;
  detach(showUpdatePromptDialog(this, checker.productName().value_or(QStringLiteral("Tovrin")), *checker.release(),
                                currentUpdateDialogStrings(), services_.desktop().linkOpener()));
}

}  // namespace tovrin::app
