/*
 * Offers a text, and a file if there is one, through buttons whose handlers each do their work and
 * then close the dialog with accept(). The e-mail and folder handlers first try a desktop service
 * that can deal with the file itself, and fall back to a plainer way when it cannot be started or
 * does not answer. Placement waits for showEvent(), which puts the dialog relative to origin_, a
 * rectangle in screen coordinates such as originOf() returns.
 */
#include "widgets/share_dialog.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <chrono>

#include "platform/process_runner.h"

namespace tovrin::app {

namespace {

using namespace std::chrono_literals;

QPushButton* addButton(QVBoxLayout* layout, const char* objectName, const QString& label) {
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
  // ShowItems takes URIs rather than paths, hence the conversion to a file: URL.
  call << QStringList{QUrl::fromLocalFile(filePath).toString()} << QString();
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Blocks the caller for up to 3000 ms. An error reply or a timeout is not a ReplyMessage and
  // gives false, as does a missing session bus, which is checked first.
  return bus.isConnected() && bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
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
  connect(addButton(layout, "copyButton", tr("Copy")), &QPushButton::clicked, this, &ShareDialog::copyText);
  connect(addButton(layout, "emailButton", tr("Email")), &QPushButton::clicked, this, &ShareDialog::openEmail);
  // The button exists only with a file, which is what lets showInFolder() dereference filePath_
  // unchecked.
  if (filePath_) {
    connect(addButton(layout, "showInFolderButton", tr("Show in Folder")), &QPushButton::clicked, this,
            &ShareDialog::showInFolder);
  }
}

QRect ShareDialog::originOf(const QWidget* control, bool* anchored) {
  *anchored = control != nullptr && control->isVisible();
  if (*anchored) return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The screen's own offset is added because a primary screen need not start at 0, 0. One at 0, 0
  // of 1920 × 1080 gives the point 960, 540.
  return QRect(screen.x() + screen.width() / 2, screen.y() + screen.height() / 2, 1, 1);
}

void ShareDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  placeAtOrigin();
}

void ShareDialog::placeAtOrigin() {
  // Only the size matters here; it includes the window frame, as move() places the frame and not
  // the content.
  QRect frame(QPoint(0, 0), frameGeometry().size());
  if (anchored_) {
    // QRect::bottom() is the last row inside the rectangle, so a control at y 100 with height 40
    // has bottom 139 and the dialog starts at 140, centred across the control.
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

void ShareDialog::openEmail() {
  // A shared file goes with the message as its attachment; mailto: cannot carry one.
  if (filePath_ && platform::ProcessRunner::system().startDetached(
                       QStringLiteral("xdg-email"), {QStringLiteral("--subject"), subject_, QStringLiteral("--body"),
                                                     text_, QStringLiteral("--attach"), *filePath_})) {
    // Reached only when xdg-email was started; otherwise the mailto: address below carries the
    // subject and text without the file.
    accept();
    return;
  }
  QUrlQuery query;
  // QUrlQuery reads percent sequences in what it is given, so a literal %41 would turn into A.
  // Encoding first keeps the text as written: "50% & more" becomes "50%25%20%26%20more".
  query.addQueryItem(QStringLiteral("subject"), QString::fromUtf8(QUrl::toPercentEncoding(subject_)));
  query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(text_)));
  QUrl mail(QStringLiteral("mailto:"));
  mail.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
  QDesktopServices::openUrl(mail);
  accept();
}

void ShareDialog::showInFolder() {
  if (!showItemInFileManager(*filePath_)) {
    // The fallback opens the folder, because xdg-open on the file's own path would open the file
    // instead of showing where it is.
    const QString folder = QFileInfo(*filePath_).absolutePath();
    // Not awaited: the file manager opens on its own; the runner reaps xdg-open when it ends.
    platform::ProcessRunner::system().run(QStringLiteral("xdg-open"), {folder}, 10s);
  }
  accept();
}

}  // namespace tovrin::app
