// The window's snackbars: short messages shown one at a time, in the order they were asked
// for, at the bottom of the current page (above its bottom bar when it has one). Each closes
// after its duration on the queue's clock, also when it has an action; its action runs at
// most once and closes it. The queue belongs to the window, so a snackbar outlives the page
// that showed it and moves onto the page below when that page is popped.
// A message that names the screen it comes from replaces that screen's earlier messages
// instead of waiting behind them (a burst of restores shows only the latest); one shown at
// once (a commit's Undo) goes before everything, so its action is reachable while it lasts.
//
//   SnackbarRequest undo{.text = texts.reviewBatchMarked(n), .actionLabel = texts.commonUndo(),
//                        .onAction = [=] { ... }, .duration = kUndoOnReview,
//                        .objectName = QStringLiteral("review.batchSnackbar")};
//   SnackbarQueue::of(this).show(undo);          // or co_await it for the close reason
//
// UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>

#include "packages/ui_kit/snackbar.h"
#include "shell/pending_result.h"

namespace tovrin::app {

class ClockTimer;
class UiClock;

enum class SnackbarClosedReason {
  timeout,   // its duration ran out
  action,    // its action was pressed
  hidden,    // hideCurrent
  removed,   // clearAll, or its window went away
  replaced,  // a newer message of its screen, or one shown at once, took its place
};

struct SnackbarRequest {
  QString text;
  QString actionLabel;             // empty: no action
  std::function<void()> onAction;  // run once, when the action is pressed
  std::chrono::milliseconds duration{4000};
  // Space around it inside the current page: left, right, and bottom (above the bar).
  QMargins margins{16, 0, 16, 16};
  QString objectName = QStringLiteral("snackbar");
  // The screen it comes from: it replaces that screen's message on screen and those it queued,
  // except one whose action was offered (then it waits behind it). Null: it only queues.
  QPointer<const QObject> from;
  // Shown at once, replacing the one on screen and going before every queued one.
  bool showAtOnce = false;
};

class SnackbarQueue final : public QObject {
  Q_OBJECT

 public:
  // The queue of the window `widget` stands in, made on first use with the system's clock.
  static SnackbarQueue& of(QWidget* widget);
  // Makes the window's queue run on `clock` (not owned; outlives the window), replacing one
  // made before, whose snackbars are removed. Start-up and tests call it.
  static SnackbarQueue& install(QWidget* window, UiClock& clock);

  ~SnackbarQueue() override;

  // Queues a snackbar; the task completes when it has closed, with why. Dropping the task
  // changes nothing.
  QCoro::Task<SnackbarClosedReason> show(SnackbarRequest request);
  // Closes the snackbar on screen (reason hidden); the next one follows.
  void hideCurrent();
  // Closes the one on screen and drops every queued one (reason removed).
  void clearAll();

  // The snackbar on screen, or null.
  Snackbar* current() const { return current_; }
  int queued() const { return static_cast<int>(waiting_.size()); }

  // Marks `bar` as the bottom bar of `page`: its snackbars stand above it while it is shown.
  static void setBottomBar(QWidget* page, QWidget* bar);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    SnackbarRequest request;
    std::shared_ptr<PendingResult> closed;
  };

  SnackbarQueue(QWidget* window, UiClock* clock, std::unique_ptr<UiClock> ownClock);
  void showNext();
  void close(SnackbarClosedReason reason);
  // Drops the queued entries and takes down the shown one that `request` replaces; answers
  // where in the queue it goes (the place of the first it replaced, else the end or the front).
  size_t makeRoomFor(const SnackbarRequest& request);
  // Hides and forgets the shown entry; answers its result for the caller to complete.
  std::shared_ptr<PendingResult> takeDownShown();
  void place();
  void followNavigator();

  QWidget* window_;
  std::unique_ptr<UiClock> ownClock_;
  UiClock* clock_;
  std::deque<Entry> waiting_;
  std::optional<Entry> shown_;
  QPointer<Snackbar> current_;
  QPointer<QWidget> placedOn_;  // the page the snackbar stands on
  std::unique_ptr<ClockTimer> timer_;
  QMetaObject::Connection navigatorChanges_;
};

}  // namespace tovrin::app
