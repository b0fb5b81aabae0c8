// The window's stack of screens: the root page at index 0 and every page pushed over it as a
// full page, with the dialogs and bottom sheets opened over a page as entries of the same
// stack (drawn over the pages, see overlay_host.h). Each entry answers the task that opened
// it: `push` completes with the value the page pops, or with none when it is left by the back
// arrow, replaced, destroyed or removed with its navigator.
//
//   const std::optional<ScanSummaryFollowUp> followUp =
//       co_await navigator->push<ScanSummaryFollowUp>(new ScanSummaryScreen(services, summary));
//   if (!mounted) co_return;  // MountedGuard mounted(this) taken before the await
//
// Named routes ("/settings", "/about") are registered with a factory; pushing a name no one
// registered throws UnknownRouteError.
//
// Ownership: the navigator owns every entry widget from the moment it is pushed. A popped
// page leaves the stack at once (isMounted turns false) and is deleted later, from the event
// loop, so code of the page that is still running finishes first. Destroying an entry's
// widget from outside removes the entry and answers none. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QPointer>
#include <QStackedWidget>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "shell/pending_result.h"

namespace tovrin::app {

// Thrown by `pushNamed` for a name no route was registered under.
class UnknownRouteError : public std::invalid_argument {
 public:
  explicit UnknownRouteError(const QString& name);
};

class Navigator final : public QStackedWidget {
  Q_OBJECT

 public:
  // A page is a full screen in the stacked widget; dialogs and sheets stand over the page
  // below them and are not pages of the stacked widget.
  enum class EntryKind { page, dialog, sheet };
  // Builds the page of a named route; the navigator takes ownership of what it returns.
  using RouteFactory = std::function<QWidget*()>;

  // `rootPage` (owned) becomes the first entry, which is never popped.
  explicit Navigator(QWidget* rootPage, QWidget* parent = nullptr);
  // Answers every open entry none.
  ~Navigator() override;

  // The navigator `widget` stands in (itself included), or null.
  static Navigator* of(const QWidget* widget);

  void registerRoute(const QString& name, RouteFactory factory);
  bool hasRoute(const QString& name) const { return routes_.contains(name); }

  // Shows `page` (owned from now on) over the current entry and completes with its answer.
  template <typename T>
  QCoro::Task<std::optional<T>> push(QWidget* page) {
    std::shared_ptr<PendingResult> result = open(page, EntryKind::page);
    AnswerAwaiter awaiting(std::move(result));
    EntryAnswer answer = co_await awaiting;
    co_return answerAs<T>(std::move(answer));
  }
  // Builds and pushes the page of route `name`. Throws UnknownRouteError, before anything is
  // shown, when no route has that name.
  QCoro::Task<EntryAnswer> pushNamed(const QString& name);
  // The name of the route `page` was pushed under by pushNamed; empty for any other widget.
  static QString routeOf(const QWidget* page);
  // Puts `page` in the place of the top page: the replaced page answers none and leaves; the
  // task completes with the new page's answer. Does nothing but push on the root page, which
  // stays. Dialogs or sheets over the top page are closed with none first.
  template <typename T>
  QCoro::Task<std::optional<T>> replace(QWidget* page) {
    std::shared_ptr<PendingResult> result = replaceTop(page);
    AnswerAwaiter awaiting(std::move(result));
    EntryAnswer answer = co_await awaiting;
    co_return answerAs<T>(std::move(answer));
  }

  // Answers the top entry `answer` (no value: none) and removes it. Nothing on the root page.
  // Whenever entries leave, the keyboard focus goes back to where it was when the lowest of
  // them opened (or to the entry now on top).
  void pop(std::any answer = {});
  // Answers the entry that `widget` stands in (a page, dialog or sheet, or a widget inside
  // one) and removes it, with everything over it answering none. Nothing for the root page or
  // a widget on no entry. The back arrow and a dialog's buttons use this.
  void close(const QWidget* widget, std::any answer = {});

  // Opens `widget` (owned from now on) as an entry of `kind` over the current entry, and
  // returns its pending answer. Overlays call this; screens use push.
  std::shared_ptr<PendingResult> open(QWidget* widget, EntryKind kind);

  // True when the entry holding `widget` is the top of the stack: false for a page under
  // another page, dialog or sheet.
  bool isCurrent(const QWidget* widget) const;
  // True while the entry holding `widget` is on the stack.
  bool isMounted(const QWidget* widget) const;
  // The number of entries, the root page included.
  int depth() const { return static_cast<int>(entries_.size()); }
  // The top entry's widget, and the top page (the page under any dialog or sheet).
  QWidget* topEntry() const;
  QWidget* topPage() const;
  EntryKind topKind() const;

 signals:
  // After every change of the stack (push, pop, replace, close, removal).
  void stackChanged();

 private:
  struct Entry {
    QPointer<QWidget> widget;
    const QObject* address = nullptr;  // the widget's, to recognise it while it is destroyed
    EntryKind kind = EntryKind::page;
    std::shared_ptr<PendingResult> result;
    QMetaObject::Connection destroyedConnection;
    QPointer<QWidget> focusBefore;  // what had the keyboard focus when it opened
  };

  static QCoro::Task<EntryAnswer> answerOf(std::shared_ptr<PendingResult> result);
  std::shared_ptr<PendingResult> replaceTop(QWidget* page);
  // The index of the entry that `widget` is, or stands inside; -1 when none.
  int entryIndexOf(const QWidget* widget) const;
  // Removes the entries from `index` up, the highest first: each answers none but the one at
  // `index`, which answers `answer`. Their widgets are deleted later.
  void removeFrom(int index, EntryAnswer answer);
  void release(Entry& entry);
  void onEntryDestroyed(const QObject* gone);
  void onPageRemoved();
  void showTop();
  // Gives the keyboard focus back to `before` when it is still on the top entry, else to the
  // top entry itself, so that the page under a closed dialog, sheet or page hears keys again.
  void returnFocus(QWidget* before);
  void resizeEvent(QResizeEvent* event) override;

  std::vector<Entry> entries_;
  QHash<QString, RouteFactory> routes_;
  bool changing_ = false;  // inside a change of our own: the stacked widget's removals are ours
};

}  // namespace tovrin::app
