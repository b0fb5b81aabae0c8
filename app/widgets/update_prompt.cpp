/*
 * Takes an update from the check to the opened download address. checkForUpdatesAndNotify runs the
 * check and hands a release to showUpdatePromptDialog, which awaits the dialog's single answer and
 * passes a yes on to openDownloadUrl. The dialog is a child widget laid over the window, not a
 * window of its own, and answers through its `finished` signal. The view may vanish during any
 * wait, so the coroutines hold it in a QPointer and test it before showing a snackbar.
 */
#include "widgets/update_prompt.h"

#include <qcoro/qcorofuture.h>
#include <QAbstractButton>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPromise>
#include <QVBoxLayout>

#include "shell/alert_dialog.h"
#include "shell/overlay.h"
#include "shell/snackbar_queue.h"
#include "theme/theme.h"

namespace tovrin::app {
namespace {

// Whether the view a task was started from still exists and is shown; awaited work checks it
// before showing anything on the view.
bool isStillShown(const QPointer<QWidget>& view) { return view && view->isVisible(); }

}  // namespace

UpdatePromptDialog::UpdatePromptDialog(QWidget* window, const QString& message, const UpdateDialogStrings& strings)
    : QWidget(window) {
  setObjectName(QStringLiteral("updateDialog"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(strings.title);

  // The card and its content are those of every other dialog; only the answer travels by
  // `finished`, as this one stands outside any navigator.
  card_ = new DialogCard(true, this);
  card_->setObjectName(QStringLiteral("updateDialogCard"));
  auto* column = new QVBoxLayout(card_);
  constexpr int kCardPadding = 24;
  column->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
  column->addWidget(new AlertDialogContent(
      strings.title, message,
      {DialogAction{strings.later, false, ButtonKind::text, QStringLiteral("updateDialogLater")},
       DialogAction{strings.updateNow, true, ButtonKind::filled, QStringLiteral("updateDialogUpdateNow")}}));
  // The names must match those given to the actions above: a button that is not found would be
  // null in the connects and in setFocus below.
  auto* later = card_->findChild<QAbstractButton*>(QStringLiteral("updateDialogLater"));
  auto* updateNow = card_->findChild<QAbstractButton*>(QStringLiteral("updateDialogUpdateNow"));
  connect(later, &QAbstractButton::clicked, this, [this] { close(false); });
  connect(updateNow, &QAbstractButton::clicked, this, [this] { close(true); });
  // The scrim colour is read at each paint, so a theme change needs only a repaint.
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));

  // No layout manages the dialog, so it has to watch the window's resizes to keep covering it.
  window->installEventFilter(this);
  setGeometry(window->rect());
  placeCard();
  show();
  raise();
  updateNow->setFocus();
}

// Connections still stand at this point, as QObject's own destructor, which drops them, runs
// later; the signal therefore reaches its receiver.
UpdatePromptDialog::~UpdatePromptDialog() {
  // A window closed under the dialog still ends the awaiting task.
  if (!closed_) emit finished(false);
}

QString UpdatePromptDialog::messageFor(const QString& productName, const UpdateRelease& release,
                                       const UpdateDialogStrings& strings) {
  QString message = strings.message(productName, release.latest);
  if (release.notes && !release.notes->isEmpty()) message += QStringLiteral("\n\n") + *release.notes;
  return message;
}

void UpdatePromptDialog::close(bool download) {
  if (closed_) return;
  // Set before the signal goes out, so neither a second call nor the destructor answers again.
  closed_ = true;
  hide();
  // Deferred to the event loop, because the caller is a key, mouse or click handler of this dialog
  // or its button and is still running.
  deleteLater();
  emit finished(download);
}

void UpdatePromptDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close(false);
    return;
  }
  QWidget::keyPressEvent(event);
}

void UpdatePromptDialog::mousePressEvent(QMouseEvent* event) {
  // The card is a direct child, so its geometry and the event's position share the dialog's
  // coordinates. The press is not passed to QWidget, which would ignore it and let it travel on to
  // the window beneath.
  if (!card_->geometry().contains(event->position().toPoint())) close(false);
}

bool UpdatePromptDialog::eventFilter(QObject* watched, QEvent* event) {
  // The window already has its new size when this event arrives. The event is only observed here,
  // and the window still handles it itself.
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    placeCard();
  }
  return QWidget::eventFilter(watched, event);
}

void UpdatePromptDialog::placeCard() { card_->setGeometry(centredCardGeometry(*card_, rect())); }

void UpdatePromptDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), overlayScrimColor());
}

// The texts and the opener are taken by value, so the coroutine keeps its own copies across the
// waits.
QCoro::Task<> showUpdatePromptDialog(QWidget* view, QString productName, UpdateRelease release,
                                     UpdateDialogStrings strings, UrlOpener opener) {
  QPointer<QWidget> caller(view);
  auto* dialog =
      new UpdatePromptDialog(view->window(), UpdatePromptDialog::messageFor(productName, release, strings), strings);
  // Awaited through a promise of this frame: a signal awaited on the dialog itself would be
  // lost, as the dialog deletes itself (or goes with its window) when it closes. The
  // connection ends with `listening` if this frame goes first.
  QPromise<bool> answering;
  QFuture<bool> answer = answering.future();
  answering.start();
  QObject listening;
  // `finished` is emitted once in the dialog's life, by close or by the destructor, which matches
  // a promise that can be finished only once.
  QObject::connect(dialog, &UpdatePromptDialog::finished, &listening, [&answering](bool chosen) {
    answering.addResult(chosen);
    answering.finish();
  });
  const bool download = co_await answer;
  if (!download) co_return;
  // `caller` may be null by now; the address is opened all the same and only the snackbar is left
  // out.
  auto opening = openDownloadUrl(caller, release.url, strings.couldNotOpenLink, std::move(opener));
  co_await opening;
}

QCoro::Task<> openDownloadUrl(QWidget* view, std::optional<QString> address, QString failureText, UrlOpener opener) {
  QPointer<QWidget> caller(view);
  bool opened = false;
  if (address) {
    // Strict mode rejects a malformed address instead of repairing it as the default mode does.
    const QUrl url(*address, QUrl::StrictMode);
    const bool https = url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                       !url.host().isEmpty();
    if (https) {
      auto opening = opener(url);
      opened = co_await opening;
    }
  }
  // `opened` is still false for a missing address, a refused one and a failed opening, so one
  // message serves them all.
  if (!opened && isStillShown(caller)) SnackbarQueue::of(caller).show({.text = failureText});
  co_return;
}

QCoro::Task<> checkForUpdatesAndNotify(QWidget* view, UpdateChecker& checker, UpdateDialogStrings strings,
                                       QString upToDateText, QString failedText, UrlOpener opener) {
  QPointer<QWidget> caller(view);
  QPointer<UpdateChecker> source(&checker);
  auto checking = checker.check();
  co_await checking;
  if (!isStillShown(caller) || !source) co_return;
  // The release is tested along with the status because it is dereferenced below.
  if (source->status() == UpdateCheckStatus::updateAvailable && source->release()) {
    const QString productName = source->productName().value_or(QStringLiteral("Tovrin"));
    auto showing =
        showUpdatePromptDialog(caller, productName, *source->release(), std::move(strings), std::move(opener));
    co_await showing;
    co_return;
  }
  SnackbarQueue::of(caller).show({.text = source->lastCheckFailed() ? failedText : upToDateText});
}

}  // namespace tovrin::app
