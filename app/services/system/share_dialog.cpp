/*
 * Builds the share dialog and carries out its three actions. The constructor only stores the data
 * and lays out the widgets; the position is worked out in showEvent. Copying, showing the folder
 * and a started e-mail all end in accept(), whose `finished` signal lets openUntilClosed go on and
 * delete the dialog. The e-mail runs as a detached task that can outlive the dialog.
 */
#include "services/system/share_dialog.h"

#include <qcoro/qcorosignal.h>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <chrono>

#include "platform/process_runner.h"
#include "services/system/link_opener.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"

namespace tovrin::app {

namespace {

using namespace std::chrono_literals;

QPushButton* addButton(QVBoxLayout* layout, const char* objectName, const QString& label) {
  // Created without a parent: adding it to a layout already installed on the dialog makes the
  // dialog its owner.
  auto* button = new QPushButton(label);
  button->setObjectName(QLatin1String(objectName));
  layout->addWidget(button);
  return button;
}

// Asks the file manager to show the file selected in its folder; false when none answers.
bool showItemInFileManager(const QString& filePath) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{QUrl::fromLocalFile(filePath).toString()} << QString();
  QDBusConnection bus = QDBusConnection::sessionBus();
  // The call blocks the calling thread for at most 3000 ms. A timeout or an absent service comes
  // back as an error message, which is not a ReplyMessage and so gives false.
  return bus.isConnected() && bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

// "mailto:?subject=<subject>&body=<body>", each value percent-encoded.
QUrl mailLink(const QString& subject, const QString& body) {
  // The values are encoded before they enter the query, so the subject "A&B" becomes "A%26B" and a
  // "+" becomes "%2B"; neither can then be read as a separator or a blank.
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QString::fromUtf8(QUrl::toPercentEncoding(subject)));
  query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(body)));
  QUrl mail(QStringLiteral("mailto:"));
  mail.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
  return mail;
}

}  // namespace

ShareDialog::ShareDialog(QString text, QString subject, std::optional<QString> filePath, QRect origin, bool anchored,
                         QWidget* parent)
    : QDialog(parent),
      text_(std::move(text)),
      subject_(std::move(subject)),
      filePath_(std::move(filePath)),
      origin_(origin),
      anchored_(anchored) {
  setObjectName(QStringLiteral("shareDialog"));
  setWindowTitle(subject_);
  auto* layout = new QVBoxLayout(this);
  auto* preview = new QLabel(text_);
  preview->setWordWrap(true);
  layout->addWidget(preview);
  const auto texts = currentLocalizations().catalogue();
  connect(addButton(layout, "copyButton", catalogueText(texts->shareSheetCopy())), &QPushButton::clicked, this,
          &ShareDialog::copyText);
  emailButton_ = addButton(layout, "emailButton", catalogueText(texts->shareSheetEmail()));
  connect(emailButton_, &QPushButton::clicked, this, &ShareDialog::openEmail);
  const std::string noMailLink = "mailto:";
  // The message is built once and kept hidden; composeEmail only shows it or hides it again.
  mailFailed_ = new QLabel(catalogueText(texts->commonCouldNotOpenLink(noMailLink)));
  mailFailed_->setObjectName(QStringLiteral("shareDialog.mailFailed"));
  mailFailed_->setWordWrap(true);
  mailFailed_->hide();
  layout->addWidget(mailFailed_);
  // showInFolder dereferences filePath_ without a check, which holds because its button exists
  // only when there is a path.
  if (filePath_) {
    connect(addButton(layout, "showInFolderButton", catalogueText(texts->shareSheetShowInFolder())),
            &QPushButton::clicked, this, &ShareDialog::showInFolder);
  }
}

QCoro::Task<> ShareDialog::openUntilClosed(ShareDialog* dialog) {
  // Not deleted on close: the deletion would come before the queued `finished` that resumes
  // this task, which would then never go on.
  QPointer<ShareDialog> open = dialog;
  dialog->open();
  auto closing = qCoro(dialog, &QDialog::finished);
  co_await closing;
  if (open) open->deleteLater();
}

// `anchored` is written on every call and must not be null. Without a visible control, a 1920 ×
// 1080 primary screen at (0, 0) gives the rectangle at (960, 540).
QRect ShareDialog::originOf(const QWidget* control, bool* anchored) {
  *anchored = control != nullptr && control->isVisible();
  if (*anchored) return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  return QRect(screen.x() + screen.width() / 2, screen.y() + screen.height() / 2, 1, 1);
}

void ShareDialog::showEvent(QShowEvent* event) {
  // The base class comes first because it may position the dialog itself, which would undo our
  // placement.
  QDialog::showEvent(event);
  placeAtOrigin();
}

void ShareDialog::placeAtOrigin() {
  QRect frame(QPoint(0, 0), frameGeometry().size());
  if (anchored_) {
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. For an origin at (400,
    // 50) of 80 × 30 and a frame 300 wide, the centre is x 439 and the bottom 79, so the dialog
    // goes to (289, 80).
    frame.moveTopLeft(QPoint(origin_.center().x() - frame.width() / 2, origin_.bottom() + 1));
  } else {
    frame.moveCenter(origin_.center());
  }
  move(frame.topLeft());
}

void ShareDialog::copyText() {
  QGuiApplication::clipboard()->setText(text_);
  accept();
}

void ShareDialog::openEmail() { detach(composeEmail()); }

QCoro::Task<> ShareDialog::composeEmail() {
  // The dialog may be destroyed during either await. What is needed after the first one is
  // therefore copied to locals, and members are touched again only once `self` has been checked.
  QPointer<ShareDialog> self(this);
  const QString subject = subject_;
  const QString text = text_;
  const std::optional<QString> file = filePath_;
  emailButton_->setEnabled(false);  // one message per click
  mailFailed_->hide();
  bool opened = false;
  if (file) {
    auto attaching = composeMailOnDesktop(subject, text, *file);
    opened = co_await attaching;
  }
  // Reached without a file, or when the attaching attempt started nothing. The text "Hi" with
  // /tmp/a.pdf gives the body "Hi", a blank line and the path.
  if (!opened) {
    // mailto: cannot carry the file: the body names it, so it can be attached by hand.
    auto opening = openLinkOnDesktop(mailLink(subject, file ? text + QStringLiteral("\n\n") + *file : text));
    opened = co_await opening;
  }
  if (!self) co_return;
  if (opened) {
    accept();
    co_return;
  }
  // The button was disabled above and has to come back, so that the user can try again in the open
  // dialog.
  emailButton_->setEnabled(true);
  mailFailed_->show();
}

void ShareDialog::showInFolder() {
  if (!showItemInFileManager(*filePath_)) {
    // The fallback opens the containing folder without selecting the file: /tmp/x.pdf opens /tmp.
    const QString folder = QFileInfo(*filePath_).absolutePath();
    // Not awaited: the file manager opens on its own; the runner reaps xdg-open when it ends.
    platform::ProcessRunner::system().run(QStringLiteral("xdg-open"), {folder}, 10s);
  }
  accept();
}

}  // namespace tovrin::app
