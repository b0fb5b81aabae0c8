#include "widgets/update_prompt.h"

#include <qcoro/qcorofuture.h>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPromise>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/snackbar_queue.h"
#include "theme/type_scale.h"

namespace tovrin::app {
namespace {

constexpr int kCardWidth = 400;

// Whether the view a task was started from still exists and is shown; awaited work checks it
// before showing anything on the view.
bool isStillShown(const QPointer<QWidget>& view) { return view && view->isVisible(); }

QLabel* addLabel(QVBoxLayout* layout, const QString& text, const QString& name) {
  auto* label = new QLabel(text);
  label->setObjectName(name);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  layout->addWidget(label);
  return label;
}

}  // namespace

UpdatePromptDialog::UpdatePromptDialog(QWidget* window, const QString& message, const UpdateDialogStrings& strings)
    : QWidget(window) {
  setObjectName(QStringLiteral("updateDialog"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  QPalette barrier = palette();
  barrier.setColor(QPalette::Window, QColor(0, 0, 0, 0x8a));
  setPalette(barrier);

  card_ = new QFrame(this);
  card_->setObjectName(QStringLiteral("updateDialogCard"));
  card_->setAutoFillBackground(true);
  // The card takes the window's colours, not the barrier's it would inherit.
  QPalette cardColours = palette();
  cardColours.setColor(QPalette::Window, window->palette().color(QPalette::Window));
  card_->setPalette(cardColours);
  card_->setFrameShape(QFrame::StyledPanel);
  card_->setFixedWidth(kCardWidth);
  auto* column = new QVBoxLayout(card_);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(16);
  QLabel* heading = addLabel(column, strings.title, QStringLiteral("updateDialogTitle"));
  heading->setFont(textFont(TextStyle::headlineSmall));  // sizes in pixels: the font may have no point size
  addLabel(column, message, QStringLiteral("updateDialogMessage"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* later = new QPushButton(strings.later);
  later->setObjectName(QStringLiteral("updateDialogLater"));
  later->setFlat(true);
  auto* updateNow = new QPushButton(strings.updateNow);
  updateNow->setObjectName(QStringLiteral("updateDialogUpdateNow"));
  updateNow->setDefault(true);
  QFont emphasised = updateNow->font();
  emphasised.setBold(true);
  updateNow->setFont(emphasised);
  buttons->addWidget(later);
  buttons->addWidget(updateNow);
  column->addLayout(buttons);
  connect(later, &QPushButton::clicked, this, [this] { close(false); });
  connect(updateNow, &QPushButton::clicked, this, [this] { close(true); });

  window->installEventFilter(this);
  setGeometry(window->rect());
  card_->adjustSize();
  card_->move(rect().center() - card_->rect().center());
  show();
  raise();
  updateNow->setFocus();
}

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
  closed_ = true;
  hide();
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
  if (!card_->geometry().contains(event->position().toPoint())) close(false);
}

bool UpdatePromptDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    card_->move(rect().center() - card_->rect().center());
  }
  return QWidget::eventFilter(watched, event);
}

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
  QObject::connect(dialog, &UpdatePromptDialog::finished, &listening, [&answering](bool chosen) {
    answering.addResult(chosen);
    answering.finish();
  });
  const bool download = co_await answer;
  if (!download) co_return;
  auto opening = openDownloadUrl(caller, release.url, strings.couldNotOpenLink, std::move(opener));
  co_await opening;
}

QCoro::Task<> openDownloadUrl(QWidget* view, std::optional<QString> address, QString failureText, UrlOpener opener) {
  QPointer<QWidget> caller(view);
  bool opened = false;
  if (address) {
    const QUrl url(*address, QUrl::StrictMode);
    const bool https = url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                       !url.host().isEmpty();
    if (https) {
      auto opening = opener(url);
      opened = co_await opening;
    }
  }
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
