/*
 * Keeps entries_, one record for each page, dialog or sheet from the root up, in step with the
 * stacked widget, which holds the pages alone. Entries come in through open and, until the
 * destructor, leave through removeFrom, whether the cause is pop, close, replaceTop, a destroyed
 * widget or a removal made elsewhere. Both set changing_ while they work, so that widgetRemoved
 * from their own calls is not taken for an outside removal. After the change both call showTop,
 * which picks the current page and emits stackChanged.
 */
#include "shell/navigator.h"

#include <QApplication>
#include <QResizeEvent>

#include "shell/navigator_accessible.h"
#include "shell/overlay.h"

namespace tovrin::app {

namespace {
// The dynamic property that names a page's route.
constexpr const char* kRouteProperty = "navigatorRoute";
}  // namespace

UnknownRouteError::UnknownRouteError(const QString& name)
    : std::invalid_argument("no route is named \"" + name.toStdString() + "\"") {}

Navigator::Navigator(QWidget* rootPage, QWidget* parent) : QStackedWidget(parent) {
  setObjectName(QStringLiteral("navigator"));
  installNavigatorAccessibility();
  // Pages removed by others (the stacked widget's own removeWidget, a child deleted) leave
  // the stack with none as their answer.
  connect(this, &QStackedWidget::widgetRemoved, this, &Navigator::onPageRemoved);
  open(rootPage, EntryKind::page);
}

Navigator::~Navigator() {
  // The widgets are deleted after this body by QWidget's destructor; nothing of ours may run
  // then, so every connection back to us goes first.
  disconnect(this, &QStackedWidget::widgetRemoved, this, &Navigator::onPageRemoved);
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    disconnect(entry->destroyedConnection);
    entry->result->complete(std::nullopt);
  }
  entries_.clear();
}

Navigator* Navigator::of(const QWidget* widget) {
  for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
    if (auto* navigator = qobject_cast<Navigator*>(const_cast<QWidget*>(at))) return navigator;
  }
  return nullptr;
}

void Navigator::registerRoute(const QString& name, RouteFactory factory) { routes_.insert(name, std::move(factory)); }

// Not a coroutine itself: the lookup, the factory and the push run during the call, so the
// exception reaches the caller at once and only answerOf waits.
QCoro::Task<EntryAnswer> Navigator::pushNamed(const QString& name) {
  const auto route = routes_.constFind(name);
  if (route == routes_.constEnd()) throw UnknownRouteError(name);
  QWidget* page = (*route)();
  page->setProperty(kRouteProperty, name);
  return answerOf(open(page, EntryKind::page));
}

QString Navigator::routeOf(const QWidget* page) {
  return page != nullptr ? page->property(kRouteProperty).toString() : QString();
}

// Static, with the result held by value, so the waiting coroutine does not depend on the navigator
// staying alive.
QCoro::Task<EntryAnswer> Navigator::answerOf(std::shared_ptr<PendingResult> result) {
  AnswerAwaiter awaiting(std::move(result));
  EntryAnswer answer = co_await awaiting;
  co_return answer;
}

std::shared_ptr<PendingResult> Navigator::open(QWidget* widget, EntryKind kind) {
  Q_ASSERT(widget != nullptr);
  changing_ = true;
  // Built before the widget is shown, so that focusWidget() still gives the control that had the
  // focus underneath.
  Entry entry{widget, widget, kind, std::make_shared<PendingResult>(), {}, QApplication::focusWidget()};
  entry.destroyedConnection =
      connect(widget, &QObject::destroyed, this, [this](QObject* gone) { onEntryDestroyed(gone); });
  if (kind == EntryKind::page) {
    addWidget(widget);
  } else {
    // setParent hides a widget, so show must follow it; raise then puts it above the page and
    // earlier overlays.
    widget->setParent(this);
    widget->setGeometry(rect());
    widget->show();
    widget->raise();
  }
  entries_.push_back(entry);
  changing_ = false;
  showTop();
  return entry.result;
}

// With root, page, dialog the search stops at index 1, and the page and dialog leave. With root
// and dialog it stops at 0, which max lifts to 1, so only the dialog leaves. With the root alone,
// removeFrom(1) is out of range and does nothing.
std::shared_ptr<PendingResult> Navigator::replaceTop(QWidget* page) {
  int top = static_cast<int>(entries_.size()) - 1;
  while (top > 0 && entries_[static_cast<size_t>(top)].kind != EntryKind::page) --top;
  // The replaced page (never the root) and whatever stands over it leave first.
  removeFrom(std::max(top, 1), std::nullopt);
  return open(page, EntryKind::page);
}

void Navigator::pop(std::any answer) {
  if (entries_.size() > 1) removeFrom(static_cast<int>(entries_.size()) - 1, std::move(answer));
}

void Navigator::close(const QWidget* widget, std::any answer) {
  const int index = entryIndexOf(widget);
  // Skips both -1, on no entry, and 0, the root page.
  if (index > 0) removeFrom(index, std::move(answer));
}

bool Navigator::isCurrent(const QWidget* widget) const {
  const int index = entryIndexOf(widget);
  return index >= 0 && index == static_cast<int>(entries_.size()) - 1;
}

bool Navigator::isMounted(const QWidget* widget) const { return entryIndexOf(widget) >= 0; }

QWidget* Navigator::topEntry() const { return entries_.empty() ? nullptr : entries_.back().widget.data(); }

QWidget* Navigator::topPage() const {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (entry->kind == EntryKind::page) return entry->widget.data();
  }
  return nullptr;
}

Navigator::EntryKind Navigator::topKind() const { return entries_.empty() ? EntryKind::page : entries_.back().kind; }

// Climbs from the widget to its parents, so a button deep inside a page finds that page's entry.
int Navigator::entryIndexOf(const QWidget* widget) const {
  for (const QWidget* at = widget; at != nullptr && at != this; at = at->parentWidget()) {
    for (size_t index = 0; index < entries_.size(); ++index) {
      if (entries_[index].widget == at) return static_cast<int>(index);
    }
  }
  return -1;
}

// With four entries, removeFrom(1, x) completes entries 3 and 2 with none, then entry 1 with x.
// The entries are cut from entries_ before any answer is given, so code that runs on an answer
// already finds them unmounted.
void Navigator::removeFrom(int index, EntryAnswer answer) {
  if (index <= 0 || index >= static_cast<int>(entries_.size())) return;
  changing_ = true;
  std::vector<Entry> leaving(entries_.begin() + index, entries_.end());
  entries_.erase(entries_.begin() + index, entries_.end());
  for (auto entry = leaving.rbegin(); entry != leaving.rend(); ++entry) {
    release(*entry);
    // The last step of the reverse walk is the lowest entry, the one that was asked to close.
    entry->result->complete(entry == std::prev(leaving.rend()) ? std::move(answer) : std::nullopt);
  }
  changing_ = false;
  showTop();
  returnFocus(leaving.front().focusBefore);
}

// An earlier focus that is gone, hidden or on a lower entry is passed over in favour of the top
// entry.
void Navigator::returnFocus(QWidget* before) {
  QWidget* top = topEntry();
  if (top == nullptr) return;
  if (before != nullptr && before->isVisible() && (before == top || top->isAncestorOf(before))) {
    before->setFocus(Qt::OtherFocusReason);
  } else if (auto* overlay = qobject_cast<Overlay*>(top)) {
    overlay->takeFocus();
  } else {
    top->setFocus(Qt::OtherFocusReason);
  }
}

void Navigator::release(Entry& entry) {
  // Disconnected first, so that the later deletion does not come back through onEntryDestroyed.
  disconnect(entry.destroyedConnection);
  QWidget* widget = entry.widget.data();
  if (widget == nullptr) return;
  if (entry.kind == EntryKind::page) removeWidget(widget);
  widget->hide();
  widget->deleteLater();
}

// Compares addresses because QPointers to an object are already null when destroyed is emitted.
void Navigator::onEntryDestroyed(const QObject* gone) {
  for (size_t index = 1; index < entries_.size(); ++index) {
    if (entries_[index].address != gone) continue;
    entries_[index].widget = nullptr;  // dying: nothing may be done to it any more
    removeFrom(static_cast<int>(index), std::nullopt);
    return;
  }
}

// Finds the lowest page above the root that the stacked widget no longer holds; entries over it
// leave too. Dialogs and sheets are skipped, as they are never in the stacked widget.
void Navigator::onPageRemoved() {
  if (changing_) return;
  for (size_t index = 1; index < entries_.size(); ++index) {
    const Entry& entry = entries_[index];
    if (entry.kind == EntryKind::page && indexOf(entry.widget) < 0) {
      removeFrom(static_cast<int>(index), std::nullopt);
      return;
    }
  }
}

void Navigator::showTop() {
  if (QWidget* page = topPage()) setCurrentWidget(page);
  emit stackChanged();
}

// The stacked layout sizes pages only, so dialogs and sheets are fitted to the navigator here.
void Navigator::resizeEvent(QResizeEvent* event) {
  QStackedWidget::resizeEvent(event);
  for (const Entry& entry : entries_) {
    if (entry.kind != EntryKind::page && entry.widget) entry.widget->setGeometry(rect());
  }
}

}  // namespace tovrin::app
