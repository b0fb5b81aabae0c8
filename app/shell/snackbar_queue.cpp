/*
 * Shows one snackbar at a time over the window and tells each caller why its own closed. show()
 * puts an entry into waiting_, showNext() moves the front one into shown_ and builds its widget,
 * and close() takes it down, completes its result and shows the next. Outside these steps shown_
 * is empty only when waiting_ is too. Results are completed through PendingResult, which resumes
 * the awaiting caller later from the event loop, so no caller runs in the middle of a change to
 * the queue.
 */
#include "shell/snackbar_queue.h"

#include <QEvent>

#include "packages/ui_kit/snackbar.h"
#include "services/real_services.h"
#include "services/system/ui_clock.h"
#include "shell/fitted_height.h"
#include "shell/navigator.h"

namespace tovrin::app {
namespace {

constexpr int kMaxWidth = 640;
const char* const kBottomBarProperty = "snackbarBottomBar";

Navigator* navigatorIn(QWidget* window) {
  if (auto* navigator = qobject_cast<Navigator*>(window)) return navigator;
  return window->findChild<Navigator*>();
}

// The area of `page` the snackbar stands in, in `window`'s coordinates: down to the top of the
// page's shown bottom bar, else to the page's bottom.
QRect pageArea(QWidget* page, QWidget* window) {
  QRect area(page->mapTo(window, QPoint(0, 0)), page->size());
  for (const QWidget* bar : page->findChildren<QWidget*>()) {
    if (bar->property(kBottomBarProperty).toBool() && bar->isVisible()) {
      // QRect's bottom is the last row inside it, hence the minus one: a bar starting at y 700
      // gives bottom 699, and place() adds the one back.
      area.setBottom(bar->mapTo(window, QPoint(0, 0)).y() - 1);
      break;
    }
  }
  return area;
}

// True when `newer` takes the place of `older` instead of waiting behind it. An offered action
// (an Undo) is not taken away by a plain message of its own screen.
bool replaces(const SnackbarRequest& newer, const SnackbarRequest& older) {
  if (newer.showAtOnce) return true;
  // A message without a screen replaces nothing, not even another one without a screen.
  if (newer.from.isNull() || newer.from != older.from) return false;
  // Within one screen, a plain message waits behind an Undo, while a new Undo replaces an older
  // one.
  return older.actionLabel.isEmpty() || !newer.actionLabel.isEmpty();
}

}  // namespace

SnackbarQueue& SnackbarQueue::of(QWidget* widget) {
  QWidget* window = widget->window();
  if (auto* queue = window->findChild<SnackbarQueue*>(QString(), Qt::FindDirectChildrenOnly)) return *queue;
  return *new SnackbarQueue(window, nullptr, makeRealUiClock());
}

SnackbarQueue& SnackbarQueue::install(QWidget* window, UiClock& clock) {
  // The old queue goes before the new one is made, so of() finds a single one. Deleting null does
  // nothing when there was none.
  delete window->findChild<SnackbarQueue*>(QString(), Qt::FindDirectChildrenOnly);
  return *new SnackbarQueue(window, &clock, nullptr);
}

void SnackbarQueue::setBottomBar(QWidget* page, QWidget* bar) {
  Q_ASSERT(page->isAncestorOf(bar));
  bar->setProperty(kBottomBarProperty, true);
}

// ownClock_ is declared before clock_ and so is set by the time clock_ reads it.
SnackbarQueue::SnackbarQueue(QWidget* window, UiClock* clock, std::unique_ptr<UiClock> ownClock)
    : QObject(window), window_(window), ownClock_(std::move(ownClock)), clock_(clock ? clock : ownClock_.get()) {
  window_->installEventFilter(this);
}

SnackbarQueue::~SnackbarQueue() {
  timer_.reset();
  // Qt would cut this connection only in ~QObject, when the members its slot uses are already
  // gone.
  disconnect(navigatorChanges_);
  // The snackbar is a child of the window and not of the queue, so it may have been destroyed
  // first; current_ is then null.
  if (current_) {
    current_->hide();
    current_->deleteLater();
  }
  if (shown_) shown_->closed->complete(SnackbarClosedReason::removed);
  for (Entry& entry : waiting_) entry.closed->complete(SnackbarClosedReason::removed);
}

QCoro::Task<SnackbarClosedReason> SnackbarQueue::show(SnackbarRequest request) {
  auto closed = std::make_shared<PendingResult>();
  // Must come before the request is moved into its entry. It may also empty shown_, which is what
  // lets the new message appear at once below.
  const size_t place = makeRoomFor(request);
  waiting_.insert(waiting_.begin() + static_cast<std::ptrdiff_t>(place), Entry{std::move(request), closed});
  if (!shown_) showNext();
  // Nothing of the queue is touched after the wait: it may be gone by then.
  AnswerAwaiter awaiting(std::move(closed));
  EntryAnswer answer = co_await awaiting;
  // An answer of none reads as removed.
  co_return answerAs<SnackbarClosedReason>(std::move(answer)).value_or(SnackbarClosedReason::removed);
}

void SnackbarQueue::hideCurrent() { close(SnackbarClosedReason::hidden); }

void SnackbarQueue::clearAll() {
  // The queue is emptied first, so that the showNext() inside close() finds nothing to put on
  // screen.
  std::deque<Entry> dropped = std::exchange(waiting_, {});
  for (Entry& entry : dropped) entry.closed->complete(SnackbarClosedReason::removed);
  close(SnackbarClosedReason::removed);
}

size_t SnackbarQueue::makeRoomFor(const SnackbarRequest& request) {
  std::vector<std::shared_ptr<PendingResult>> dropped;
  // At the front for one shown at once, else behind all that wait.
  size_t place = request.showAtOnce ? 0 : waiting_.size();
  // Taken down without showing the next: the new one takes its place on screen.
  if (shown_ && replaces(request, shown_->request)) {
    dropped.push_back(takeDownShown());
    place = 0;
  }
  if (!request.showAtOnce) {
    // Walks from the back, so erasing does not shift the entries still to be looked at, and place
    // ends at the lowest index erased. With A1, B1, A2 waiting and a new plain message from A, A2
    // and A1 go, place is 0 and the queue becomes the new one, then B1. Messages shown at once
    // skip this: the queued ones stay and follow later.
    for (size_t index = waiting_.size(); index-- > 0;) {
      if (!replaces(request, waiting_[index].request)) continue;
      dropped.push_back(waiting_[index].closed);
      waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(index));
      place = std::min(place, index);
    }
  }
  for (const std::shared_ptr<PendingResult>& closed : dropped) closed->complete(SnackbarClosedReason::replaced);
  return place;
}

void SnackbarQueue::showNext() {
  if (waiting_.empty()) return;
  shown_ = std::move(waiting_.front());
  waiting_.pop_front();
  const SnackbarRequest& request = shown_->request;
  auto* snackbar = new Snackbar(request.text, request.actionLabel, request.objectName, window_);
  current_ = snackbar;
  connect(snackbar, &Snackbar::actionClicked, this, [this, snackbar] {
    if (current_ != snackbar) return;  // a late click on one already closed
    // Copied first, because close() destroys the request that holds it. The action thus runs when
    // the next snackbar, if there is one, is already up.
    const std::function<void()> onAction = shown_->request.onAction;
    close(SnackbarClosedReason::action);
    if (onAction) onAction();
  });
  // The callback closes whatever is on screen, so a timer must not outlast its own snackbar;
  // takeDownShown() drops it for that reason.
  timer_ = clock_->timeout(request.duration, [this] { close(SnackbarClosedReason::timeout); });
  followNavigator();
  // Placed before it is shown, so that it does not appear first at a wrong spot.
  place();
  snackbar->show();
  snackbar->raise();
}

void SnackbarQueue::close(SnackbarClosedReason reason) {
  if (!shown_) return;
  takeDownShown()->complete(reason);
  showNext();
}

std::shared_ptr<PendingResult> SnackbarQueue::takeDownShown() {
  timer_.reset();
  std::shared_ptr<PendingResult> closed = shown_->closed;
  shown_.reset();
  if (current_) {
    current_->hide();
    // Deleted later, since this can run inside the snackbar's own click signal.
    current_->deleteLater();
  }
  current_ = nullptr;
  return closed;
}

void SnackbarQueue::place() {
  if (!current_ || !shown_) return;
  Navigator* navigator = navigatorIn(window_);
  QWidget* page = navigator != nullptr && navigator->topPage() != nullptr ? navigator->topPage() : window_;
  if (page != placedOn_) {
    // The page's own size settles after the window's (its layout), so it is followed too.
    if (placedOn_) placedOn_->removeEventFilter(this);
    placedOn_ = page;
    if (page != window_) page->installEventFilter(this);
  }
  const QRect area = pageArea(page, window_);
  const QMargins& margins = shown_->request.margins;
  // In an area 1000 wide with margins of 16, 968 remain, so the width is 640 and left is 16 + 328
  // / 2 = 180. An area 400 wide gives 368 at left 16.
  const int width = std::min(kMaxWidth, area.width() - margins.left() - margins.right());
  const int height = fittedHeight(*current_, width);
  const int left = area.left() + margins.left() + (area.width() - margins.left() - margins.right() - width) / 2;
  current_->setGeometry(left, area.bottom() + 1 - margins.bottom() - height, width, height);
}

void SnackbarQueue::followNavigator() {
  // Tried again at each snackbar until the window has a navigator, then connected just once.
  if (navigatorChanges_) return;
  if (Navigator* navigator = navigatorIn(window_)) {
    navigatorChanges_ = connect(navigator, &Navigator::stackChanged, this, [this] {
      place();
      if (current_) current_->raise();
    });
  }
}

bool SnackbarQueue::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == window_ || watched == placedOn_) && event->type() == QEvent::Resize) place();
  return QObject::eventFilter(watched, event);
}

}  // namespace tovrin::app
