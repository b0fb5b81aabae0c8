/*
 * Builds the page frame once, a title bar, a scroll area and a bottom bar, and keeps a replaceable
 * body inside the scroll area. The body's controls change members such as the toggles, and
 * `rebuild` makes a new body from those members, so what the user opened survives the swap.
 * Settings and the review open in coroutines that wait for the pushed page to close and then load
 * the settings again; `takeSettings` must run before `rebuild`, because the body reads the figures
 * it updates. The rescans start here behind the `followUpRunning_` flag.
 */
#include "screens/scan_summary/scan_summary_screen.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "packages/ui_kit/elevated_bar.h"
#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/text_label.h"
#include "screens/scan_summary/review_placeholder.h"
#include "screens/scan_summary_follow_up.h"
#include "shell/back_button.h"
#include "shell/dialogs.h"
#include "shell/mounted_guard.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/page_column.h"

namespace tovrin::app {
namespace {

const QString kSettingsRoute = QStringLiteral("/settings");

// A null `trashButton` leaves no gap in the row. The click handler is tied to the bar as its
// context object, so it is disconnected when the bar is destroyed.
QWidget* titleBar(QWidget* trashButton, std::function<void()> openSettings) {
  const auto texts = currentLocalizations().catalogue();
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("summary.titleBar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(4);
  row->addWidget(new BackButton);
  auto* title = new TextLabel(catalogueText(texts->scanSummaryScreenTitle()), TextStyle::titleLarge);
  title->setObjectName(QStringLiteral("summary.title"));
  row->addWidget(title);
  row->addStretch(1);
  if (trashButton) row->addWidget(trashButton);
  auto* settings = new IconButton(QStringLiteral("settings"), catalogueText(texts->commonSettings()));
  settings->setObjectName(QStringLiteral("nav.settings"));
  QObject::connect(settings, &IconButton::clicked, bar, std::move(openSettings));
  row->addWidget(settings);
  return bar;
}

QWidget* reviewBar(std::function<void()> openReview) {
  auto* bar = new ElevatedBar;
  bar->setObjectName(QStringLiteral("summary.bottomBar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 12, 16, 12);
  auto* review = new KitButton(
      ButtonKind::filled, catalogueText(currentLocalizations().catalogue()->scanSummaryScreenReviewPhotosButton()));
  review->setObjectName(QStringLiteral("summary.reviewPhotos"));
  review->setIconName(QStringLiteral("rate_review"));
  // Together with the expanding policy this lets the button fill a narrow window but stop growing
  // at the page's action width.
  review->setMaximumWidth(kPageActionWidth);
  review->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QObject::connect(review, &KitButton::clicked, bar, std::move(openReview));
  row->addWidget(review);
  return bar;
}

}  // namespace

// The initialisers depend on the header's declaration order: `request_` takes over the parameter
// first, then `settings_` copies from it, then `figures_` reads both. Reordering those members
// would read them before they are constructed.
ScanSummaryScreen::ScanSummaryScreen(AppServices& services, ScanSummaryRequest request, ScanSummarySlots parts,
                                     QWidget* parent)
    : QWidget(parent),
      services_(services),
      request_(std::move(request)),
      slots_(std::move(parts)),
      settings_(request_.settings),
      figures_(computeSummaryFigures(request_.summary, settings_.splitBurstsTab)),
      showUsageNotice_(services_.usage().shouldShowNotice()) {
  setObjectName(QStringLiteral("summary.screen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(titleBar(slots_.trashButton ? slots_.trashButton() : nullptr, [this] { detach(openSettings()); }));

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("summary.scroll"));
  scroll_->setAccessibleName(catalogueText(currentLocalizations().catalogue()->scanSummaryScreenTitle()));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  bodyHolder_ = new QWidget;
  auto* holderLayout = new QVBoxLayout(bodyHolder_);
  holderLayout->setContentsMargins(0, 20, 0, 20);
  scroll_->setWidget(pageColumn(bodyHolder_));
  layout->addWidget(scroll_, 1);

  QWidget* bar = reviewBar([this] { detach(openReview()); });
  bar->setVisible(!scanFoundNoPhotos(request_.summary));  // a review of nothing leads nowhere
  layout->addWidget(bar);
  SnackbarQueue::setBottomBar(this, bar);

  connect(&currentLocalizations(), &CurrentLocalizations::changed, this, &ScanSummaryScreen::retranslate);
  rebuild();
}

ScanSummaryScreen::~ScanSummaryScreen() = default;

// The frame is not rebuilt on a language change, so its widgets are found by object name and given
// new texts. The lookups are used without a null check: renaming one of these objects in the
// builders above means renaming it here too. The body gets its texts by being built again.
void ScanSummaryScreen::retranslate() {
  const auto texts = currentLocalizations().catalogue();
  findChild<QLabel*>(QStringLiteral("summary.title"))->setText(catalogueText(texts->scanSummaryScreenTitle()));
  findChild<QWidget*>(QStringLiteral("nav.settings"))->setToolTip(catalogueText(texts->commonSettings()));
  findChild<QAbstractButton*>(QStringLiteral("summary.reviewPhotos"))
      ->setText(catalogueText(texts->scanSummaryScreenReviewPhotosButton()));
  rebuild();
}

// ---- The body -----------------------------------------------------------------------------

void ScanSummaryScreen::rebuild() {
  // Filled by position, so the order must match the fields of `SummaryBodyState`. The summary and
  // figures are passed as pointers to members, which stay at the same address when `takeSettings`
  // assigns new figures.
  SummaryBodyState state{&request_.summary, &figures_,         request_.scanSource, request_.dates,
                         showUsageNotice_,  showSkippedFiles_, breakdownExpanded_,  followUpRunning_};
  QWidget* next = buildSummaryBody(state, *this);
  bodyHolder_->layout()->addWidget(next);
  // Null on the first build. Later the old body is hidden at once, so it takes no room beside the
  // new one while it waits for deletion.
  if (body_) {
    body_->hide();
    body_->deleteLater();  // a control of the old body may be inside its own signal
  }
  body_ = next;
}

// The comparison has to come before the assignment, or the two values would always be equal.
// Turning `splitBurstsTab` from false to true computes the figures again; a change to another
// setting keeps them. The caller rebuilds the body.
void ScanSummaryScreen::takeSettings(const AppSettings& settings) {
  const bool regroup = settings.splitBurstsTab != settings_.splitBurstsTab;
  settings_ = settings;
  if (regroup) figures_ = computeSummaryFigures(request_.summary, settings_.splitBurstsTab);
}

void ScanSummaryScreen::toggleSkippedFiles() {
  showSkippedFiles_ = !showSkippedFiles_;
  rebuild();
}

// Remembered for the next body without rebuilding now, so the card being toggled stays in place.
void ScanSummaryScreen::breakdownToggled(bool expanded) { breakdownExpanded_ = expanded; }

// The rebuild carries the flag into the body's state, which is how the rescan buttons become
// disabled and enabled again.
void ScanSummaryScreen::setFollowUpRunning(bool running) {
  followUpRunning_ = running;
  rebuild();
}

void ScanSummaryScreen::showOutcomeMessage(const QString& text) {
  SnackbarQueue::of(this).show({.text = text, .objectName = QStringLiteral("summary.rescanSnackbar"), .from = this});
}

// ---- Usage notice -------------------------------------------------------------------------

void ScanSummaryScreen::answerUsageNotice(bool keepCounting) {
  // Hidden before the answer is stored, so that a failing store cannot keep it up.
  showUsageNotice_ = false;
  rebuild();
  detach(storeUsageAnswer(keepCounting));
}

// Touches no member after the wait, so it needs no mounted guard and the answer can still be
// stored once the screen has gone.
QCoro::Task<> ScanSummaryScreen::storeUsageAnswer(bool keepCounting) {
  UsageStatistics& usage = services_.usage();
  if (keepCounting) {
    auto storing = usage.noticeSeen();
    co_await storing;
  } else {
    auto storing = usage.setEnabled(false);
    co_await storing;
  }
}

// ---- Pages ----------------------------------------------------------------------------------

void ScanSummaryScreen::chooseMoreToScan() { answerEntry(this, ScanSummaryFollowUp::chooseScope); }

QCoro::Task<> ScanSummaryScreen::openSettings() {
  const MountedGuard mounted(this);
  Navigator* navigator = Navigator::of(this);
  // Without a navigator or a registered settings route the click does nothing.
  if (!navigator || !navigator->hasRoute(kSettingsRoute)) co_return;
  auto pushing = navigator->pushNamed(kSettingsRoute);
  co_await pushing;
  if (!mounted) co_return;
  auto reloading = reloadSettings();
  co_await reloading;
}

QCoro::Task<> ScanSummaryScreen::openReview() {
  const MountedGuard mounted(this);
  Navigator* navigator = Navigator::of(this);
  if (!navigator) co_return;
  // Built after the navigator check, so no page is created without someone to take it. The review
  // gets the same `committed_` pointer on each opening, not a copy of the set.
  QWidget* review = slots_.reviewPage ? slots_.reviewPage(request_, settings_, committed_) : makeReviewPlaceholder();
  auto pushing = navigator->push<bool>(review);
  // The review's answer is ignored: the settings are loaded again however it was closed.
  co_await pushing;
  if (!mounted) co_return;
  auto reloading = reloadSettings();
  co_await reloading;
}

// Needs a guard of its own because loading suspends again after the callers' checks. It rebuilds
// even when the figures stay the same, since the body may depend on the other settings through the
// state.
QCoro::Task<> ScanSummaryScreen::reloadSettings() {
  const MountedGuard mounted(this);
  auto loading = services_.settings().load();
  const AppSettings loaded = co_await loading;
  if (!mounted) co_return;
  takeSettings(loaded);
  rebuild();
}

// ---- Follow-ups -----------------------------------------------------------------------------

void ScanSummaryScreen::showKeptPhotosPressed() {
  // `showKeptPhotos` raises the flag before its first wait, so a second click that arrives before
  // the new body replaces the button is dropped here.
  if (!followUpRunning_) detach(showKeptPhotos());
}

void ScanSummaryScreen::downloadCloudFilesPressed() {
  // The flag stays up while the free space is probed and the question is open, so neither
  // follow-up can start during that time.
  if (!followUpRunning_) detach(downloadAndIncludeCloudFiles());
}

}  // namespace tovrin::app
