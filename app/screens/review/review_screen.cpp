// The review screen's construction, layout and refresh, and the state's prompts; where the
// screen leads (swipe review, settings, commit, grouping sheet) is in
// review_screen_navigation.cpp.
#include "screens/review/review_screen.h"

#include <QApplication>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>
#include <utility>

#include "packages/ui_kit/scrolled_under_shadow.h"
#include "screens/review/accept_all_action.h"
#include "screens/review/accept_all_dialog.h"
#include "screens/review/busy_overlay.h"
#include "screens/review/review_action_button.h"
#include "screens/review/review_bottom_bars.h"
#include "screens/review/review_grid_view.h"
#include "screens/review/review_tab_bar.h"
#include "screens/review/review_tab_page.h"
#include "screens/review/review_title_bar.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/coach_mark/coach_mark_anchor.h"

namespace tovrin::app {

namespace {

constexpr int kWheelPixelsPerLine = 20;
constexpr int kWheelAnglePerStep = 120;

usage::UsageCounter tabCounter(ReviewTabKind kind) {
  switch (kind) {
    case ReviewTabKind::exactDuplicates:
      return usage::UsageCounter::tabExact;
    case ReviewTabKind::similar:
      return usage::UsageCounter::tabSimilar;
    case ReviewTabKind::bursts:
      return usage::UsageCounter::tabBursts;
    case ReviewTabKind::screenshots:
      return usage::UsageCounter::tabScreenshots;
    case ReviewTabKind::lowQuality:
      return usage::UsageCounter::tabQuality;
    case ReviewTabKind::everythingElse:
      return usage::UsageCounter::tabOther;
  }
  // Reached only by a value outside the enumeration, as every named kind returns above.
  return usage::UsageCounter::tabOther;
}

// The pixels a wheel event scrolls, positive downwards.
int wheelPixels(const QWheelEvent& wheel) {
  // Qt's deltas are positive when scrolling up, hence the minus. Devices that report exact pixels
  // are taken at their word.
  if (!wheel.pixelDelta().isNull()) return -wheel.pixelDelta().y();
  // One step down is -120: with 3 lines per step this gives 120 * 3 * 20 / 120 = 60 px.
  // Multiplying before dividing keeps the small deltas of fine wheels: 40 gives 20 px, where
  // dividing first would give 0.
  return -wheel.angleDelta().y() * QApplication::wheelScrollLines() * kWheelPixelsPerLine / kWheelAnglePerStep;
}

}  // namespace

ReviewScreen::ReviewScreen(AppServices& services, bridge::ScanSummaryDto summary, AppSettings settings, ReviewScan scan,
                           ReviewScreenSlots parts, QWidget* parent)
    : QWidget(parent), services_(services), slots_(std::move(parts)) {
  setObjectName(QStringLiteral("review.screen"));
  services_.diagnostics().setPhase(SessionPhase::reviewing, QStringLiteral("review_opened"));
  services_.usage().count(usage::UsageCounter::reviewOpened);
  openedAt_ = services_.clock().now();
  // The state gets this screen as its prompts, so it must be closed before the screen is gone; the
  // destructor does that.
  state_ = std::make_unique<ReviewState>(std::move(summary), std::move(settings), std::move(scan),
                                         ReviewServices::of(services_), static_cast<ReviewPrompts*>(this));

  titleBar_ = new ReviewTitleBar(slots_.trashButton ? slots_.trashButton() : nullptr);
  CoachMarkAnchor::attach(titleBar_->acceptAll(), CoachMarkId::acceptAllSuggestions);
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("review.content"));
  // Placed by hand in placeContent() instead of by a layout, because in the compact layout the
  // pages slide and reach below the visible area.
  pages_ = new QStackedWidget(content_);
  headerShadow_ = new ScrolledUnderShadow(content_);
  headerShadow_->hide();
  busyOverlay_ = new BusyOverlay(content_);
  busyOverlay_->hide();
  batchBar_ = new BatchActionBar;
  pendingBar_ = new PendingCommitBar;
  bottomBars_ = new QStackedWidget;
  bottomBars_->addWidget(pendingBar_);
  bottomBars_->addWidget(batchBar_);
  // The vertical size is fixed because refreshBottomBar() sets the height to suit the bar on show.
  bottomBars_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(titleBar_);
  column->addWidget(content_, 1);
  column->addWidget(bottomBars_);
  // A resize of this widget is the moment its final size is known, so the filter places the
  // content again then.
  content_->installEventFilter(this);
  qApp->installEventFilter(this);  // wheel events over the pages move the compact header
  SnackbarQueue::setBottomBar(this, bottomBars_);

  connectControls();
  rebuildPages();
  refresh();
  // Comes last, so that the flow is handed a screen whose controls and pages already exist.
  if (slots_.commitFlow) commitFlow_ = slots_.commitFlow(*this);
}

ReviewScreen::~ReviewScreen() {
  // The filters go first, so that no event reaches the members while they are being taken down.
  qApp->removeEventFilter(this);
  content_->removeEventFilter(this);
  // The grids keep their offsets in scrollPositions_ until they go: before the members.
  delete pages_;
  pages_ = nullptr;
  // The pages were deleted together with their stack, so these pointers no longer lead anywhere.
  pageList_.clear();
  const auto elapsed = std::chrono::milliseconds(openedAt_.msecsTo(services_.clock().now()));
  services_.usage().duration(usage::UsageBucket::reviewDuration, elapsed);
  // The flow was made for this screen and ends while the state is still open.
  commitFlow_.reset();
  state_->close();
}

void ReviewScreen::connectControls() {
  connect(state_.get(), &ReviewState::revisionChanged, this, &ReviewScreen::refresh);
  connect(state_.get(), &ReviewState::tabSetChanged, this, &ReviewScreen::rebuildPages);
  connect(&currentLocalizations(), &CurrentLocalizations::changed, this, &ReviewScreen::retranslate);

  ReviewTabBar* tabs = titleBar_->tabBar();
  // Usage is counted on clicks, not on currentChanged, which also fires when refresh() selects a
  // tab from code.
  connect(tabs, &QTabBar::tabBarClicked, this, &ReviewScreen::countTabClick);
  connect(tabs, &QTabBar::currentChanged, this, &ReviewScreen::onCurrentTabChanged);
  connect(titleBar_->acceptAll(), &AcceptAllAction::pressed, this, [this] { detach(state_->acceptAllSuggestions()); });
  connect(titleBar_, &ReviewTitleBar::settingsPressed, this, [this] { detach(openSettings()); });

  connect(batchBar_, &BatchActionBar::keepPressed, this,
          [this] { detach(state_->applyToSelection(PhotoAction::keep)); });
  connect(batchBar_, &BatchActionBar::deletePressed, this,
          [this] { detach(state_->applyToSelection(PhotoAction::delete_)); });
  connect(batchBar_, &BatchActionBar::clearPressed, this, [this] { state_->clearSelection(); });
  connect(pendingBar_, &PendingCommitBar::reviewAndCommitPressed, this, [this] { detach(reviewAndCommit()); });
  connect(pendingBar_, &PendingCommitBar::clearPressed, this, [this] { detach(clearPendingDeletes()); });
}

void ReviewScreen::retranslate() {
  titleBar_->retranslate();
  batchBar_->retranslate();
  pendingBar_->retranslate();
  rebuildPages();  // the headers' texts, then everything counted again
}

ReviewTabPage* ReviewScreen::page(ReviewTabKind kind) const {
  for (ReviewTabPage* shown : pageList_) {
    if (shown->kind() == kind) return shown;
  }
  return nullptr;
}

// Null while there are no pages, so callers have to check.
ReviewTabPage* ReviewScreen::currentPage() const { return qobject_cast<ReviewTabPage*>(pages_->currentWidget()); }

// ---- Pages and refresh ------------------------------------------------------------------------

void ReviewScreen::rebuildPages() {
  for (ReviewTabPage* old : pageList_) {
    pages_->removeWidget(old);
    // Deleted later because a rebuild may be reached from a signal of one of these pages, whose
    // handler must still be able to return.
    old->deleteLater();
  }
  pageList_.clear();
  for (const ReviewTab& tab : state_->tabs()) {
    auto* shown = new ReviewTabPage(*state_, tab.kind, &scrollPositions_);
    // Copied for the handler below: the tab reference is only valid until the lists next change,
    // and a press comes later.
    const ReviewTabKind kind = tab.kind;
    connect(shown, &ReviewTabPage::groupingPressed, this, [this] { detach(openGroupingSheetHere()); });
    connect(shown, &ReviewTabPage::openRequested, this,
            [this, kind](std::int64_t photoId) { detach(openSwipeReview(photoId, kind)); });
    // Lets the handler turn absolute offsets into distances, and is shared so that the value lasts
    // from one call to the next. It starts at the view's present offset so that the first scroll
    // is not counted from 0.
    auto lastOffset = std::make_shared<int>(shown->view()->scrollOffset());
    connect(shown->view(), &ReviewGridView::scrolled, this, [this, shown, lastOffset](int offset) {
      // From 100 to 130 this gives 30 and stores 130 for the next call.
      const int moved = offset - std::exchange(*lastOffset, offset);
      // A page in the background can scroll too, for example when its position is restored, and
      // must not move the header.
      if (shown == currentPage()) moveHeaderWithContent(moved);
    });
    connect(shown->view(), &ReviewGridView::scrolled, this, &ReviewScreen::updateHeaderShadow);
    shown->setLayoutFacts(facts_.compact, facts_.bodyHeight);
    pages_->addWidget(shown);
    // The pages are kept in tab order, so the state's selected index also finds the page.
    pageList_.push_back(shown);
  }
  refresh();
}

void ReviewScreen::refresh() {
  titleBar_->setTitle(state_->title());
  ReviewTabBar* tabs = titleBar_->tabBar();
  tabs->setAccessibleName(state_->title());
  tabs->setTabs(state_->tabs());
  const int selected = state_->selectedTab();
  tabs->showTab(selected);
  // The index can be outside the pages: no tab may be selected, and after a tab switch changes the
  // state announces a revision before rebuildPages() has run.
  if (selected >= 0 && selected < static_cast<int>(pageList_.size())) pages_->setCurrentWidget(pageList_[selected]);
  updateHeaderShadow();
  for (ReviewTabPage* shown : pageList_) shown->refresh();

  const bool busy = state_->busy();
  titleBar_->acceptAll()->setActionEnabled(!busy);
  busyOverlay_->setVisible(busy);
  // The compact header and its shadow raise themselves among the same siblings, so the overlay has
  // to be lifted again.
  if (busy) busyOverlay_->raise();
  refreshBottomBar();
}

void ReviewScreen::refreshBottomBar() {
  const auto selected = static_cast<std::int64_t>(state_->selection().size());
  // A selection takes precedence over pending deletes; their bar returns once the selection is
  // empty.
  if (selected > 0) {
    batchBar_->setSelectedCount(selected);
    bottomBars_->setCurrentWidget(batchBar_);
  } else {
    pendingBar_->setPendingCount(state_->pendingDeleteCount());
    pendingBar_->setBusy(state_->busy());
    bottomBars_->setCurrentWidget(pendingBar_);
  }
  // A stacked widget's own hint covers its largest page, so the height is taken from the current
  // bar to leave no gap under a lower one.
  bottomBars_->setFixedHeight(bottomBars_->currentWidget()->sizeHint().height());
}

void ReviewScreen::countTabClick(int index) {
  // Qt reports a click beside the tabs as index -1.
  if (index < 0 || index >= titleBar_->tabBar()->count()) return;
  services_.usage().count(tabCounter(titleBar_->tabBar()->kindAt(index)));
}

void ReviewScreen::onCurrentTabChanged(int index) {
  // Qt sends -1 when the bar has no current tab, which is not a choice to store.
  if (index >= 0) state_->selectTab(index);
}

// ---- Layout -----------------------------------------------------------------------------------

void ReviewScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyWindowSize();
}

void ReviewScreen::applyWindowSize() {
  const QWidget* shownIn = window();
  const bool narrow = isNarrowReviewWindow(shownIn->width());
  titleBar_->acceptAll()->setNarrow(narrow);
  batchBar_->setNarrow(narrow);
  pendingBar_->setNarrow(narrow);

  // Only the window height decides this value, so the other sizes can be zero here; placeContent()
  // computes the real facts.
  const bool compact = reviewLayoutFacts(shownIn->height(), 0, 0, 0).compact;
  // The title bar changes parents only when the limit is crossed, not on every resize.
  if (compact != facts_.compact) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (compact) {
      column->removeWidget(titleBar_);
      // Out of the column it no longer takes up height there, and it can float over the pages
      // inside the content.
      titleBar_->setParent(content_);
    } else {
      column->insertWidget(0, titleBar_);
    }
    // Qt hides a widget when its parent is set, so it has to be shown again.
    titleBar_->show();
    // A header scrolled away earlier starts fully shown after the switch.
    headerOffset_.reset();
  }
  facts_.compact = compact;
  placeContent();
}

void ReviewScreen::placeContent() {
  const int width = content_->width();
  const int height = content_->height();
  const int tabBarHeight = titleBar_->tabBar()->sizeHint().height();
  facts_ = reviewLayoutFacts(window()->height(), height, 0, tabBarHeight);
  QRect pagesRect(0, 0, width, height);
  if (facts_.compact) {
    const int header = titleBar_->headerHeight();
    // Set before the offset is read: a header that became lower pulls the offset back within its
    // new height.
    headerOffset_.setExtent(header);
    // With a header of 104 px and an offset of 30, the header starts at -30 and the pages at 74.
    titleBar_->setGeometry(0, -headerOffset_.offset(), width, header);
    titleBar_->raise();
    // The pages start under the header and move up with it; their lower part is reached by
    // scrolling the header away first.
    pagesRect = QRect(0, header - headerOffset_.offset(), width, height);
    headerShadow_->setGeometry(0, pagesRect.top(), width, ScrolledUnderShadow::stripHeight());
    // Raised after the title bar, so that the strip is not covered by it or by the pages.
    headerShadow_->raise();
  }
  headerShadow_->setVisible(facts_.compact);
  updateHeaderShadow();
  pages_->setGeometry(pagesRect);
  // Cut to the visible part: in a content height of 420 with the pages starting at 74, the overlay
  // covers the 346 px from there down.
  busyOverlay_->setGeometry(pagesRect.intersected(QRect(0, 0, width, height)));
  for (ReviewTabPage* shown : pageList_) shown->setLayoutFacts(facts_.compact, facts_.bodyHeight);
}

void ReviewScreen::updateHeaderShadow() {
  // Content passes under the compact header while it shows and the tab has scrolled.
  const ReviewTabPage* shown = currentPage();
  // At an offset equal to the header's height nothing of it is left to cast a shadow.
  const bool headerShown = headerOffset_.offset() < titleBar_->headerHeight();
  headerShadow_->setScrolledUnder(facts_.compact && headerShown && shown && shown->view()->scrollOffset() > 0);
}

// Being installed on the application, this sees the events of every object on the UI thread, so
// the cheap tests come first and anything else passes on untouched.
bool ReviewScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::Resize) {
    placeContent();
    // The event is only observed; the content still has to handle its own resize.
    return false;
  }
  if (event->type() != QEvent::Wheel || !facts_.compact) return false;
  auto* target = qobject_cast<QWidget*>(watched);
  // The receiver may be no widget at all, or one in a dialog or bar; only wheels over something
  // inside the pages count.
  if (target == nullptr || !pages_->isAncestorOf(target)) return false;
  return takeWheel(*static_cast<QWheelEvent*>(event));
}

bool ReviewScreen::takeWheel(QWheelEvent& wheel) {
  const int pixels = wheelPixels(wheel);
  // A purely horizontal wheel has no vertical part and goes straight on.
  if (pixels == 0) return false;
  // With a header of 104 px at offset 90, 60 px down moves it by 14 and leaves 46, so the event
  // goes on to the page. At offset 0 the header takes all 60 and the event ends here.
  const int left = headerOffset_.take(pixels);
  if (left != pixels) placeContent();
  // All taken by the header: the page does not scroll. A part left over goes to the page; if
  // the page passes it on to its parents, the header is at its end and takes nothing more.
  return left == 0;
}

void ReviewScreen::moveHeaderWithContent(int pixels) {
  // A wheel's part the header did not take scrolls the content too; the header is then at
  // its end and takes none of it again.
  if (!facts_.compact || pixels == 0) return;
  // Also serves scrolling that is no wheel event, such as a dragged scroll bar. Nothing is placed
  // again when the header was at its end and did not move.
  if (headerOffset_.take(pixels) != pixels) placeContent();
}

// ---- The state's prompts ----------------------------------------------------------------------

void ReviewScreen::showMessage(const QString& text, const QString& objectName) {
  SnackbarRequest request{.text = text, .from = this};
  // Without a name the request keeps its own default instead of an empty one.
  if (!objectName.isEmpty()) request.objectName = objectName;
  detach(SnackbarQueue::of(this).show(request));
}

void ReviewScreen::showUndoMessage(const QString& text, std::function<void()> undo) {
  SnackbarQueue& queue = SnackbarQueue::of(this);
  queue.clearAll();
  const auto texts = currentLocalizations().catalogue();
  detach(queue.show({.text = text,
                     .actionLabel = catalogueText(texts->commonUndo()),
                     .onAction = std::move(undo),
                     .duration = std::chrono::milliseconds(kUndoShownForMs),
                     .objectName = QStringLiteral("review.undoSnackbar")}));
}

QCoro::Task<std::optional<AcceptAllScope>> ReviewScreen::chooseAcceptAllScope(AcceptAllOffer offer) {
  // The namespace is needed: the bare name would find this method and call it again instead of the
  // dialog function.
  auto asking = app::chooseAcceptAllScope(this, std::move(offer));
  const std::optional<AcceptAllScope> scope = co_await asking;
  co_return scope;
}

}  // namespace tovrin::app
