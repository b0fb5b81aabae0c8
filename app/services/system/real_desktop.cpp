/*
 * Implements the desktop interface with Qt's own dialogs, its clipboard and the link opener. Both
 * pickers configure a file dialog and hand it to chosenFile, which opens it, waits for it to
 * finish and disposes of it, so the pickers need no clean-up of their own.
 */
#include <qcoro/qcorosignal.h>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>

#include "services/real_services.h"
#include "services/system/link_opener.h"
#include "services/system/share_dialog.h"

namespace tovrin::app {
namespace {

// Shows `dialog` window-modal and completes with its chosen file, or none when cancelled or
// when the dialog was destroyed with its window.
QCoro::Task<std::optional<QString>> chosenFile(QFileDialog* dialog) {
  QPointer<QFileDialog> open = dialog;
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
  auto finished = qCoro(dialog, &QDialog::finished);
  const int outcome = co_await finished;
  if (!open) co_return std::nullopt;
  const QStringList files = dialog->selectedFiles();
  // Done before the outcome is looked at, so a cancelled dialog does not linger until its parent
  // goes.
  dialog->deleteLater();
  // The outcome has to be tested as well as the list, because selectedFiles() can name the current
  // folder even when the user chose nothing.
  if (outcome != QDialog::Accepted || files.isEmpty()) co_return std::nullopt;
  const QString chosen = files.constFirst();
  co_return chosen;
}

class RealDesktop final : public Desktop {
 public:
  QCoro::Task<std::optional<QString>> pickFolder(QWidget* parent, QString title) override {
    auto* dialog = new QFileDialog(parent, title, QDir::homePath());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return chosenFile(dialog);
  }

  QCoro::Task<std::optional<QString>> pickSaveFile(QWidget* parent, QString title, QString proposedName) override {
    // The name is joined to the home folder, so "list.txt" proposes list.txt there.
    auto* dialog = new QFileDialog(parent, title, QDir::home().filePath(proposedName));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    return chosenFile(dialog);
  }

  bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
  QCoro::Task<bool> openLink(QUrl url) override { return openLinkOnDesktop(std::move(url)); }
  void copyText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }

  QCoro::Task<> share(QWidget* parent, ShareRequest request) override {
    // The top-level window becomes the parent, whichever inner widget asked. openUntilClosed
    // deletes the dialog, so it must not be deleted here.
    auto* dialog = new ShareDialog(request.text, request.subject, request.filePath, request.origin, request.anchored,
                                   parent ? parent->window() : nullptr);
    auto closing = ShareDialog::openUntilClosed(dialog);
    co_await closing;
  }
};

}  // namespace

std::unique_ptr<Desktop> makeRealDesktop() { return std::make_unique<RealDesktop>(); }

}  // namespace tovrin::app
