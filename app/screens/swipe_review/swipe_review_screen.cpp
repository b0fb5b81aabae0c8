/*
 * Runs the page that shows a reel of photos one at a time and takes a keep or delete mark for
 * each. index_ and isDone_ say where the page stands, and rebuild brings the widgets into line
 * with them and with the marks, which are read afresh through the request. Buttons, keys and the
 * card lead to coroutines that capture a snapshot, await the change and, if the page still exists,
 * store the snapshot for undo and refresh or move on. Keeping one photo of a group puts a reveal
 * animation and a pause before that move.
 */
#include "screens/swipe_review/swipe_review_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "screens/swipe_review/group_nav_bar.h"
#include "screens/swipe_review/group_panel.h"
#include "screens/swipe_review/swipe_decision_row.h"
#include "screens/swipe_review/swipe_done_view.h"
#include "screens/swipe_review/swipe_filmstrip.h"
#include "screens/swipe_review/swipe_layout_rules.h"
#include "screens/swipe_review/swipe_stage.h"
#include "screens/swipe_review/swipe_top_bar.h"
#include "services/deletion/kept_others.h"
#include "services/photos/photo_byte_cache.h"
#include "shell/mounted_guard.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "theme/motion_preference.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "widgets/review_grid/image_loader.h"
#include "widgets/review_grid/photo_details_sheet.h"
#include "widgets/review_grid/photo_image_sources.h"
#include "widgets/swipe_card/swipe_card.h"

namespace tovrin::app {

namespace {

constexpr std::chrono::milliseconds kSnackbarDuration{3000};
constexpr int kSnackbarLift = 12;
constexpr int kSnackbarInset = 16;
constexpr int kSidePanelMargin = 16;
constexpr int kBottomSpace = 8;

std::shared_ptr<const AppLocalizations> texts() { return currentLocalizations().catalogue(); }

// A byte prefetch whose failure nobody needs to know of.
QCoro::Task<> fetchQuietly(QCoro::Task<std::optional<QByteArray>> fetching) {
  try {
    co_await fetching;
  } catch (const std::exception&) {
  }
}

// The slice has to lie inside the reel, since at() throws for a position outside it. The photos
// are copied, so the receiver does not depend on the reel.
std::vector<bridge::PhotoDto> photosOf(const SwipeReel& reel, ReelSlice slice) {
  std::vector<bridge::PhotoDto> photos;
  photos.reserve(static_cast<std::size_t>(slice.size()));
  for (int position = slice.begin; position < slice.end; ++position) photos.push_back(reel.at(position).photo);
  return photos;
}

}  // namespace

SwipeReviewScreen::SwipeReviewScreen(AppServices& services, SwipeReviewRequest request, QWidget* parent)
    : SwipeReviewScreen(services, std::move(request), ImageLoader::instance(), parent) {}

// reel_ is built from request_, which therefore has to be initialised first; the parameter itself
// has been moved from by then.
SwipeReviewScreen::SwipeReviewScreen(AppServices& services, SwipeReviewRequest request, ImageLoader& loader,
                                     QWidget* parent)
    : QWidget(parent),
      services_(services),
      loader_(loader),
      request_(std::move(request)),
      reel_(request_.groups, request_.flatPhotos) {
  setObjectName(QStringLiteral("swipe.screen"));
  setAccessibleName(request_.tabName);
  setFocusPolicy(Qt::StrongFocus);
  // The group panel, the group bar and the filmstrip are all given film_, so this one lookup lets
  // them read the live marks.
  film_.decisionOf = [this](std::int64_t photoId) { return decisionOf(photoId); };

  // Fixed now, as the page opens.
  const DecisionLookup lookup = film_.decisionOf;
  // A start photo that is not in the reel opens at position 0.
  index_ = reel_.initialIndex(request_.startPhotoId);
  // When every photo was decided on opening, advanceAfterDecision walks on one by one instead of
  // ending the review after the first change.
  revisiting_ = reel_.allDecided(lookup);
  // A tab emptied before the page opened has nothing to show but the done view.
  isDone_ = reel_.empty() || (revisiting_ && !reel_.positionOf(request_.startPhotoId));

  // Runs a plain progress from 0 to 1; the duration is set in playKeeperReveal, as it depends on
  // the group.
  revealAnimation_ = new QVariantAnimation(this);
  revealAnimation_->setStartValue(0.0);
  revealAnimation_->setEndValue(1.0);
  connect(revealAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    film_.revealProgress = value.toReal();
    refreshFrames();
  });
  // The end of the reveal starts the pause, and the end of the pause clears the reveal and moves
  // on, so the reduced-motion path can join at settleReveal.
  connect(revealAnimation_, &QAbstractAnimation::finished, this, &SwipeReviewScreen::settleReveal);
  // An animation of nothing rather than a pause: Qt times lone pauses with a timer of its
  // own, outside the animation driver's time.
  revealSettle_ = new QVariantAnimation(this);
  revealSettle_->setStartValue(0.0);
  revealSettle_->setEndValue(1.0);
  revealSettle_->setDuration(KeeperReveal::kSettleMs);
  connect(revealSettle_, &QAbstractAnimation::finished, this, [this] {
    // Cleared before rebuild, which turns the keep-only-this button on again only when no reveal
    // is set.
    film_.reveal.reset();
    rebuild();
    advanceAfterDecision();
  });

  buildWidgets();
  // An empty reel has no entry to make a card from; the page is already done then.
  if (!reel_.empty()) {
    makeCard();
    prefetchAround(index_);
  }
  connect(&currentLocalizations(), &CurrentLocalizations::changed, this, &SwipeReviewScreen::retranslate);
  rebuild();
}

SwipeReviewScreen::~SwipeReviewScreen() = default;

std::optional<PhotoAction> SwipeReviewScreen::decisionOf(std::int64_t photoId) const {
  // A request without a lookup makes every photo count as undecided.
  return request_.decisionOf ? request_.decisionOf(photoId) : std::nullopt;
}

// ---- Widgets ----------------------------------------------------------------------------------

void SwipeReviewScreen::buildWidgets() {
  topBar_ = new SwipeTopBar(request_.tabName, request_.isBursts);
  connect(topBar_, &SwipeTopBar::closeRequested, this, &SwipeReviewScreen::close);

  stage_ = new SwipeStage;
  decisionRow_ = new SwipeDecisionRow;
  // The buttons take the same path as the keys, so both get the card's animation and the rule that
  // blocks deleting a kept photo.
  connect(decisionRow_, &SwipeDecisionRow::keepPressed, this, [this] { flingThenDecide(PhotoAction::keep); });
  connect(decisionRow_, &SwipeDecisionRow::deletePressed, this, [this] { flingThenDecide(PhotoAction::delete_); });
  connect(decisionRow_, &SwipeDecisionRow::keepBlockedTapped, this, &SwipeReviewScreen::showKeepBlockedSnack);
  // A slot cannot wait for a coroutine, so the task is detached and guards itself against the page
  // going away.
  connect(decisionRow_, &SwipeDecisionRow::keepOnlyThisPressed, this, [this] { detach(applyKeepOnlyThis()); });

  groupPanel_ = new GroupPanel(film_, loader_);
  groupBar_ = new GroupNavBar(film_, loader_);
  filmstrip_ = new SwipeFilmstrip(film_, loader_);
  const auto chooseInGroup = [this](int indexInGroup) {
    // index_ minus the place in the group is the group's first position: at position 7 with place
    // 2, a click on frame 0 goes to 5.
    setIndex(index_ - entry().indexInGroup + indexInGroup);
    rebuild();
  };
  connect(groupPanel_, &GroupPanel::chosen, this, chooseInGroup);
  connect(groupBar_, &GroupNavBar::chosen, this, chooseInGroup);
  // The strip holds the whole flat reel from position 0, so its index is already the reel
  // position.
  connect(filmstrip_, &SwipeFilmstrip::chosen, this, [this](int position) {
    setIndex(position);
    rebuild();
  });
  connect(groupPanel_, &GroupPanel::previousGroup, this, [this] { goToGroup(-1); });
  connect(groupPanel_, &GroupPanel::nextGroup, this, [this] { goToGroup(+1); });
  connect(groupBar_, &GroupNavBar::previousGroup, this, [this] { goToGroup(-1); });
  connect(groupBar_, &GroupNavBar::nextGroup, this, [this] { goToGroup(+1); });

  // The card over the decision row, and the panel beside them in the side-panel layout.
  auto* cardColumn = new QVBoxLayout;
  cardColumn->setContentsMargins(0, 0, 0, 0);
  cardColumn->setSpacing(0);
  cardColumn->addWidget(stage_, 1);
  cardColumn->addWidget(decisionRow_);
  body_ = new QWidget;
  auto* bodyRow = new QHBoxLayout(body_);
  bodyRow->setSpacing(8);
  bodyRow->addLayout(cardColumn, 1);
  bodyRow->addWidget(groupPanel_);

  reviewing_ = new QWidget;
  auto* reviewingColumn = new QVBoxLayout(reviewing_);
  reviewingColumn->setContentsMargins(0, 0, 0, 0);
  reviewingColumn->setSpacing(0);
  reviewingColumn->addWidget(body_, 1);
  auto* strip = new QHBoxLayout;
  strip->setContentsMargins(8, 0, 8, 0);
  strip->addWidget(filmstrip_);
  reviewingColumn->addLayout(strip);
  reviewingColumn->addWidget(groupBar_);
  bottomSpace_ = new QWidget;
  bottomSpace_->setFixedHeight(kBottomSpace);
  reviewingColumn->addWidget(bottomSpace_);

  doneView_ = new SwipeDoneView(request_.tabName, request_.nextTabName);
  connect(doneView_, &SwipeDoneView::continueRequested, this, &SwipeReviewScreen::continueToNextTab);
  connect(doneView_, &SwipeDoneView::backRequested, this, &SwipeReviewScreen::close);
  connect(doneView_, &SwipeDoneView::undoRequested, this, [this] { detach(undoLast()); });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(topBar_);
  column->addWidget(reviewing_, 1);
  column->addWidget(doneView_, 1);

  // Keys belong to the page: nothing inside takes the focus from it.
  for (QWidget* child : findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
}

bool SwipeReviewScreen::showsSidePanel() const {
  // Not before the page has a size of its own: the default one is wide and short enough for
  // the panel, which would then set the page's least width when the window first shows it.
  return !isDone_ && entry().hasGroup() && testAttribute(Qt::WA_Resized) && swipe_layout::useSidePanel(size());
}

int SwipeReviewScreen::bottomChromeHeight() const {
  // A finished page still has a current entry, so only an empty reel must be kept from calling
  // entry().
  const bool hasGroup = !reel_.empty() && entry().hasGroup();
  return swipe_layout::bottomChromeHeight(hasGroup, size());
}

// Can be called at any time after the widgets exist: it derives what is shown from the state and
// the marks and moves nothing. Code that changes index_, isDone_ or a mark relies on a call to it
// afterwards.
void SwipeReviewScreen::rebuild() {
  reviewing_->setVisible(!isDone_);
  doneView_->setVisible(isDone_);
  if (isDone_) {
    topBar_->setGroup(std::nullopt);
    int kept = 0;
    int pending = 0;
    // The marks are counted over the whole reel on each call, because they live outside the page
    // and may have changed by undo.
    for (const SwipeReelEntry& each : reel_.entries()) {
      const std::optional<PhotoAction> mark = decisionOf(each.photo.id);
      if (mark == PhotoAction::keep) ++kept;
      if (mark == PhotoAction::delete_) ++pending;
    }
    doneView_->setCounts(kept, pending);
    doneView_->setUndoAvailable(undoSnapshot_.has_value());
    return;
  }
  rebuildReviewing();
}

void SwipeReviewScreen::remeasure() {
  // The layouts of a page not yet shown measure again only once it is, and the layouts above
  // keep what they measured before: a side panel shown while the page was built would still
  // hold the window that wide at its first show. Measured again from the inside out, the
  // page asks only for what it now shows.
  for (QWidget* changed : {body_, reviewing_, static_cast<QWidget*>(this)}) changed->updateGeometry();
}

void SwipeReviewScreen::rebuildReviewing() {
  // Needs a reel with entries and a page that is not done; rebuild sees to both.
  const SwipeReelEntry& shown = entry();
  const bool grouped = shown.hasGroup();
  const bool side = showsSidePanel();
  topBar_->setGroup(grouped ? std::optional(std::pair(shown.groupOrdinal, shown.groupSize)) : std::nullopt);
  const std::optional<PhotoAction> mark = decisionOf(shown.photo.id);
  decisionRow_->setEntry(mark == PhotoAction::keep, grouped);
  // Off from the click until the reveal has settled: keepingOnly_ covers the wait for the change,
  // the reveal covers what follows.
  decisionRow_->setKeepOnlyThisEnabled(!film_.reveal && !keepingOnly_);
  if (stage_->card()) stage_->card()->setDecision(mark);
  // Places are shown from 1: the third photo in a group of 4 reads as 3 of 4, while a flat reel
  // counts over all its photos.
  stage_->setProgress(catalogueText(grouped ? texts()->swipeReviewProgress(shown.indexInGroup + 1, shown.groupSize)
                                            : texts()->swipeReviewProgress(index_ + 1, reel_.size())));

  // Compared before the setVisible calls below change the answer. isHidden tells what was asked of
  // the widget itself, whereas isVisible would be false for all three while the page is not shown
  // yet.
  const bool arrangementChanged = groupPanel_->isHidden() == side || groupBar_->isHidden() == (grouped && !side) ||
                                  filmstrip_->isHidden() == !grouped;
  body_->layout()->setContentsMargins(0, 0, side ? kSidePanelMargin : 0, side ? kSidePanelMargin : 0);
  groupPanel_->setVisible(side);
  groupBar_->setVisible(grouped && !side);
  filmstrip_->setVisible(!grouped);
  bottomSpace_->setVisible(!side);
  if (arrangementChanged) remeasure();

  if (!grouped) {
    // The whole reel once; afterwards only the current frame moves.
    if (!filmstripFilled_) {
      filmstripFilled_ = true;
      filmstrip_->setPhotos(photosOf(reel_, {0, reel_.size()}), index_, 0);
    } else {
      // Also repaints the marks when the index is the same, as after a cleared decision.
      filmstrip_->setCurrent(index_);
    }
    return;
  }
  const ReelSlice slice = reel_.groupSlice(index_);
  const DecisionLookup lookup = film_.decisionOf;
  // Worked out anew on each rebuild, because a landing photo depends on which members are still
  // undecided. With two groups both directions lead to the same one.
  const std::optional<int> previous = reel_.neighborGroupLanding(index_, -1, lookup);
  const std::optional<int> next = reel_.neighborGroupLanding(index_, +1, lookup);
  if (side) {
    // The panel is given the neighbours' ordinals, the bar below only whether there is a
    // neighbour.
    const auto ordinalAt = [this](std::optional<int> position) -> std::optional<int> {
      if (!position) return std::nullopt;
      return reel_.at(*position).groupOrdinal;
    };
    groupPanel_->setGroup(photosOf(reel_, slice), slice.begin, shown.indexInGroup, shown.groupOrdinal,
                          reel_.groupCount(), ordinalAt(previous), ordinalAt(next));
  } else {
    groupBar_->setGroup(photosOf(reel_, slice), slice.begin, shown.indexInGroup, shown.groupOrdinal, reel_.groupCount(),
                        previous.has_value(), next.has_value());
  }
}

void SwipeReviewScreen::refreshFrames() {
  // Runs on each step of the reveal, so only the arrangement in use is refreshed. isVisibleTo
  // answers for the page's own arrangement even while the window is hidden.
  if (groupPanel_->isVisibleTo(this)) groupPanel_->refresh();
  if (groupBar_->isVisibleTo(this)) groupBar_->refresh();
  if (filmstrip_->isVisibleTo(this)) filmstrip_->refresh();
}

void SwipeReviewScreen::retranslate() {
  topBar_->retranslate();
  decisionRow_->retranslate();
  groupPanel_->retranslate();
  groupBar_->retranslate();
  doneView_->retranslate();
  // The progress text is written by rebuild and not by a child's retranslate, so it has to follow
  // the new catalogue here.
  rebuild();
}

void SwipeReviewScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The side panel and the bottom controls depend on the page's size, so each resize may change
  // the arrangement.
  rebuild();
}

void SwipeReviewScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The children refuse focus, so the page takes it on showing and keys work without a click
  // first.
  setFocus(Qt::OtherFocusReason);
}

// ---- Position ---------------------------------------------------------------------------------

void SwipeReviewScreen::setIndex(int position) {
  // The position has to be inside the reel. Makes a new card even for the same position, and
  // leaves rebuild to the caller, which may have more state to change first.
  index_ = position;
  makeCard();
  prefetchAround(position);
}

void SwipeReviewScreen::makeCard() {
  // A copy, also held by the handlers below: a card's decision arrives later, and entry() may
  // point at another photo by then.
  const bridge::PhotoDto photo = entry().photo;
  auto* card = new SwipeCard(photo, decisionOf(photo.id), services_.library(), services_.photoSources(), loader_);
  // The card announces a decision after its flight, from the event loop.
  connect(card, &SwipeCard::decided, this, [this, photo](PhotoAction action) { detach(decide(photo, action)); });
  connect(card, &SwipeCard::clearRequested, this,
          [this, photo](PhotoAction action) { detach(clearDecision(photo, action)); });
  connect(card, &SwipeCard::keepBlocked, this, &SwipeReviewScreen::showKeepBlockedSnack);
  connect(card, &SwipeCard::detailsRequested, this, &SwipeReviewScreen::openPhotoDetails);
  stage_->setCard(card);
}

void SwipeReviewScreen::prefetchAround(int position) {
  std::vector<bridge::PhotoDto> following;
  // Two photos ahead without wrapping: the last but one position fetches one photo, the last none.
  for (int ahead = 1; ahead <= 2 && position + ahead < reel_.size(); ++ahead) {
    following.push_back(reel_.at(position + ahead).photo);
  }
  // Library bytes at once; display images after the next frame, while the page still shows.
  for (const bridge::PhotoDto& photo : following) {
    const QString path = QString::fromStdString(photo.path);
    // Bytes already in the cache are not fetched again.
    if (isKnownCachePath(path) && !PhotoByteCache::instance().holds(path)) {
      detach(fetchQuietly(services_.photoSources().photoBytes(path)));
    }
  }
  // The list is captured by value because this function has returned when the timer fires; with
  // the page as context, the call is dropped if the page is destroyed first.
  QTimer::singleShot(0, this, [this, following] {
    if (!MountedGuard(this)) return;
    for (std::size_t ahead = 0; ahead < following.size(); ++ahead) {
      // The flag is true for the nearest photo only, which is the one likely to be shown next.
      detach(precachePhotoForDisplay(following[ahead], ahead == 0, loader_));
    }
  });
}

// ---- Keys -------------------------------------------------------------------------------------

void SwipeReviewScreen::keyPressEvent(QKeyEvent* event) {
  // The done test stands before entry(), which an empty reel could not answer.
  const SwipeKeyContext context{isDone_, !isDone_ && entry().hasGroup(), undoSnapshot_.has_value()};
  const SwipeKeyCommand command = swipeKeyCommand(event->key(), event->modifiers(), event->isAutoRepeat(), context);
  if (command == SwipeKeyCommand::notHandled) {
    // The base class leaves the event ignored, so widgets further up can still use the key.
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  runKey(command);
}

void SwipeReviewScreen::runKey(SwipeKeyCommand command) {
  switch (command) {
    case SwipeKeyCommand::close:
      close();
      break;
    case SwipeKeyCommand::undo:
      // The snackbar offers the same undo, so it goes before the key carries it out.
      SnackbarQueue::of(this).hideCurrent();
      detach(undoLast());
      break;
    case SwipeKeyCommand::previousGroup:
      goToGroup(-1);
      break;
    case SwipeKeyCommand::nextGroup:
      goToGroup(+1);
      break;
    case SwipeKeyCommand::openDetails:
      openPhotoDetails();
      break;
    case SwipeKeyCommand::keep:
      flingThenDecide(PhotoAction::keep);
      break;
    case SwipeKeyCommand::markDelete:
      flingThenDecide(PhotoAction::delete_);
      break;
    case SwipeKeyCommand::notHandled:
      break;
  }
}

// ---- Decisions --------------------------------------------------------------------------------

void SwipeReviewScreen::flingThenDecide(PhotoAction action) {
  // No photo is on show in the done view, so there is nothing to decide.
  if (isDone_) return;
  const bridge::PhotoDto photo = entry().photo;
  const std::optional<PhotoAction> mark = decisionOf(photo.id);
  if (SwipeCard* card = stage_->card()) {
    // The card acts with its animation: a flight before the decision, a spring back else.
    card->setDecision(mark);
    // The outcome comes back through the card's decided, clearRequested or keepBlocked signal,
    // which makeCard connected.
    card->act(action);
  } else if (mark == action) {
    // Without a card the same three outcomes are reached directly, and repeating the present mark
    // takes it off.
    detach(clearDecision(photo, action));
  } else if (action == PhotoAction::delete_ && mark == PhotoAction::keep) {
    showKeepBlockedSnack();
  } else {
    detach(decide(photo, action));
  }
}

// The photo is taken by value so that it lives in the coroutine across the wait. Saves the old
// mark, applies the new one, then offers undo and moves on.
QCoro::Task<> SwipeReviewScreen::decide(bridge::PhotoDto photo, PhotoAction action) {
  // Checked again because the card's flight takes time and the photo may have been marked keep
  // meanwhile.
  if (action == PhotoAction::delete_ && decisionOf(photo.id) == PhotoAction::keep) co_return;
  // Made before the wait. The page can be closed while the change runs, and no member may be
  // touched afterwards until the guard has been asked.
  const MountedGuard mounted(this);
  // Has to come before the change, or the snapshot would hold the new mark and undo would restore
  // nothing.
  DecisionSnapshot snapshot = request_.captureDecisions({photo});
  auto deciding = request_.decide(photo, action);
  co_await deciding;
  if (!mounted) co_return;
  // Replaced only once the change has gone through; if it throws, the earlier undo stays in place.
  undoSnapshot_ = std::move(snapshot);
  const auto t = texts();
  showUndoSnack(
      catalogueText(action == PhotoAction::keep ? t->reviewScreenKeepCount(1) : t->reviewScreenPendingDeleteCount(1)));
  advanceAfterDecision();
}

// Sends the photo's present mark to the request's decide, which is how a mark is taken off. Unlike
// decide, it ends in rebuild and stays on the photo, now undecided.
QCoro::Task<> SwipeReviewScreen::clearDecision(bridge::PhotoDto photo, PhotoAction action) {
  const MountedGuard mounted(this);
  DecisionSnapshot snapshot = request_.captureDecisions({photo});
  auto clearing = request_.decide(photo, action);
  co_await clearing;
  if (!mounted) co_return;
  undoSnapshot_ = std::move(snapshot);
  rebuild();
  showUndoSnack(catalogueText(texts()->swipeReviewDecisionCleared()));
}

void SwipeReviewScreen::showKeepBlockedSnack() {
  // Nothing was changed, so the message carries no Undo.
  showUndoSnack(catalogueText(texts()->swipeReviewKeepBlocked()), false);
}

void SwipeReviewScreen::showUndoSnack(const QString& text, bool undoable) {
  if (!MountedGuard(this)) return;
  SnackbarQueue& queue = SnackbarQueue::of(this);
  // One snapshot is kept, so an older message must not stay: its Undo would take back the newest
  // change instead of the one it names.
  queue.clearAll();
  SnackbarRequest request;
  request.text = text;
  if (undoable) {
    request.actionLabel = catalogueText(texts()->commonUndo());
    // A weak pointer, because the message may still be on screen when the page is gone.
    request.onAction = [self = QPointer(this)] {
      if (self) detach(self->undoLast());
    };
  }
  request.duration = kSnackbarDuration;
  request.margins = snackMargins();
  request.objectName = QStringLiteral("swipe.snackbar");
  queue.show(std::move(request));
}

QMargins SwipeReviewScreen::snackMargins() const {
  // Over the card's column only (never the group panel), and above the card's details chip.
  const QRect column(stage_->mapTo(this, QPoint(0, 0)), stage_->size());
  int above = bottomChromeHeight();
  if (SwipeCard* card = stage_->card()) {
    // The larger distance wins. In a page 800 high with the chip's top at 560, 240 beats the 212
    // of a grouped entry, and the lift makes it 252.
    above = std::max(above, height() - card->mapTo(this, card->detailsChipRect().topLeft()).y());
  }
  // QRect::right() is the last pixel inside, hence the -1: a column from 0 to 699 in a page 1000
  // wide leaves 300 on the right, and the inset makes it 316.
  return {column.left() + kSnackbarInset, 0, width() - column.right() - 1 + kSnackbarInset, above + kSnackbarLift};
}

void SwipeReviewScreen::advanceAfterDecision() {
  // An undecided photo comes first, searched onwards from here and round past the end. The current
  // photo is not looked at.
  const std::optional<int> next = reel_.nextUndecidedIndex(index_, film_.decisionOf);
  if (next) {
    setIndex(*next);
  } else if (revisiting_ && index_ != reel_.size() - 1) {
    setIndex(index_ + 1);
  } else {
    isDone_ = true;
  }
  rebuild();
}

// Takes back the last change and shows the photo it concerned. One step is held, so a second undo
// needs a new change first.
QCoro::Task<> SwipeReviewScreen::undoLast() {
  if (!undoSnapshot_) co_return;
  const MountedGuard mounted(this);
  services_.usage().count(usage::UsageCounter::swipeUndo);
  // Copied, not moved: the stored snapshot remains until the restore has gone through, so a
  // restore that throws can be tried again.
  DecisionSnapshot snapshot = *undoSnapshot_;
  auto restoring = request_.restoreDecisions(snapshot);
  co_await restoring;
  if (!mounted) co_return;
  undoSnapshot_.reset();
  // Undo is also offered in the done view, and must lead back to the photos.
  isDone_ = false;
  for (int position = 0; position < reel_.size(); ++position) {
    const std::int64_t id = reel_.at(position).photo.id;
    const bool restored = std::any_of(snapshot.entries.begin(), snapshot.entries.end(),
                                      [id](const DecisionSnapshot::Entry& each) { return each.photo.id == id; });
    // The first reel position found in the snapshot wins, so undoing a change to a whole group
    // goes to the earliest member it holds.
    if (restored) {
      setIndex(position);
      break;
    }
  }
  rebuild();
}

// ---- Groups and keep only this ------------------------------------------------------------------

void SwipeReviewScreen::goToGroup(int direction) {
  if (isDone_) return;
  const std::optional<int> landing = reel_.neighborGroupLanding(index_, direction, film_.decisionOf);
  // No landing exists in a flat reel, with a single group, or when the neighbouring group has no
  // members.
  if (!landing) return;
  setIndex(*landing);
  rebuild();
}

// Marks the shown photo as the one to keep in its group, then plays the reveal. The wait and the
// reveal each block a second run, whose snapshot would otherwise be taken in the middle of the
// first.
QCoro::Task<> SwipeReviewScreen::applyKeepOnlyThis() {
  if (isDone_ || film_.reveal || keepingOnly_ || !entry().hasGroup()) co_return;
  const MountedGuard mounted(this);
  // Group and keeper are copies, because the user may move to another photo during the wait.
  const bridge::GroupDto group = reel_.groupOf(entry());
  const bridge::PhotoDto keeper = entry().photo;
  // Covers the whole group, so a single undo restores every member.
  DecisionSnapshot snapshot = request_.captureDecisions(group.photos);
  // The members marked keep before the change stay as they are and do not turn.
  QHash<std::int64_t, PhotoAction> marks;
  for (const bridge::PhotoDto& member : group.photos) {
    if (const std::optional<PhotoAction> mark = decisionOf(member.id)) marks.insert(member.id, *mark);
  }
  QSet<std::int64_t> keptIds;
  // Read before the change, since afterwards an earlier keep could no longer be told from a new
  // one.
  for (const bridge::PhotoDto& kept : keptOthersInGroup(group, keeper, marks)) keptIds.insert(kept.id);

  keepingOnly_ = true;
  // Set directly because the next rebuild comes only when the reveal begins.
  decisionRow_->setKeepOnlyThisEnabled(false);
  auto keeping = request_.keepOnlyThis(group, keeper);
  const int leftAlone = co_await keeping;
  if (!mounted) co_return;
  keepingOnly_ = false;
  undoSnapshot_ = std::move(snapshot);
  const auto t = texts();
  showUndoSnack(catalogueText(leftAlone != 0 ? t->reviewScreenKeepOnlyThisLeftKept(leftAlone)
                                             : t->reviewScreenGroupKeeperMarked(1)));
  // The next group's landing photo is loaded while the reveal plays, so it can be ready when the
  // page moves on.
  if (const std::optional<int> landing = reel_.neighborGroupLanding(index_, +1, film_.decisionOf)) {
    detach(precachePhotoForDisplay(reel_.at(*landing).photo, true, loader_));
  }
  playKeeperReveal(group, keeper.id, keptIds);
}

void SwipeReviewScreen::playKeeperReveal(const bridge::GroupDto& group, std::int64_t keeperId,
                                         const QSet<std::int64_t>& keptIds) {
  std::vector<std::int64_t> revealed;
  for (const bridge::PhotoDto& member : group.photos) {
    // The keeper and the members about to change turn; those kept before are left out, so the
    // animation shows only what this step decided.
    if (!keptIds.contains(member.id)) revealed.push_back(member.id);
  }
  film_.reveal.emplace(keeperId, revealed);
  // Reset before rebuild draws the frames, as an earlier reveal may have left it at 1.
  film_.revealProgress = 0;
  rebuild();
  if (!MotionPreference::instance().animationsEnabled()) {
    // Without animation the frames go straight to the end state, and settleReveal still leads
    // through the pause to the next photo.
    film_.revealProgress = 1;
    refreshFrames();
    settleReveal();
    return;
  }
  revealAnimation_->setDuration(film_.reveal->totalMs());
  revealAnimation_->start();
}

void SwipeReviewScreen::settleReveal() {
  // The pause runs also when motion is reduced: the result stays in view for a moment.
  revealSettle_->start();
}

// ---- Leaving and details ------------------------------------------------------------------------

std::optional<qreal> SwipeReviewScreen::revealValue(std::int64_t photoId) const {
  // No value for a photo that takes no part, or while no reveal runs, which differs from 0 for one
  // that has yet to turn.
  if (!film_.reveal || !film_.reveal->covers(photoId)) return std::nullopt;
  return film_.reveal->valueFor(photoId, film_.revealProgress);
}

void SwipeReviewScreen::openPhotoDetails() {
  if (isDone_) return;
  services_.usage().count(usage::UsageCounter::photoViewerOpened);
  detach(openPhotoDetailsSheet(this, entry().photo, services_.photoSources()));
}

void SwipeReviewScreen::close() {
  // Closes without a result, unlike continueToNextTab. Outside a navigator nothing happens.
  if (Navigator* navigator = Navigator::of(this)) navigator->close(this);
}

void SwipeReviewScreen::continueToNextTab() {
  if (!request_.nextTabIndex) return;
  // The tab index travels back as the page's result, so whoever opened the page can switch tabs.
  if (Navigator* navigator = Navigator::of(this)) navigator->close(this, SwipeReviewResult{*request_.nextTabIndex});
}

}  // namespace tovrin::app
