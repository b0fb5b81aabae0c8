// The update dialog, opening the download address, and the check the user starts by hand.
// All run on the UI thread; `view` is the widget the call was made from, whose window shows
// the dialog and the snackbars. Nothing is shown on a view that is gone or hidden meanwhile.
#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "services/system/url_opener.h"
#include "services/updates/update_checker.h"
#include "services/updates/update_dialog_strings.h"
#include "services/updates/update_manifest.h"

class QFrame;

namespace tovrin::app {

// A modal alert over the whole window of its parent, in the look of every dialog: the scrim and
// a card with the title, the message, "later" (a text button) and "update now" (filled, with
// the focus).
// Escape, a click on the barrier outside the card and either button close it; it then emits
// `finished` once and deletes itself.
class UpdatePromptDialog final : public QWidget {
  Q_OBJECT

 public:
  // Shows itself over `window`, which owns it; the title and labels come from `strings`.
  UpdatePromptDialog(QWidget* window, const QString& message, const UpdateDialogStrings& strings);
  ~UpdatePromptDialog() override;

  // The dialog's message: the built message, and the notes after two newlines when there are.
  static QString messageFor(const QString& productName, const UpdateRelease& release,
                            const UpdateDialogStrings& strings);

 signals:
  // `download`: the user chose "update now".
  void finished(bool download);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void close(bool download);
  void placeCard();

  QFrame* card_ = nullptr;
  bool closed_ = false;
};

// Shows the update dialog over `view`'s window and completes when it is closed and, after
// "update now", the release's address was opened with `opener` (`openDownloadUrl`).
QCoro::Task<> showUpdatePromptDialog(QWidget* view, QString productName, UpdateRelease release,
                                     UpdateDialogStrings strings, UrlOpener opener);

// Opens `address` with `opener` when it is an https address and awaits its answer; shows a
// snackbar with `failureText` when there is none, it is no https address (the manifest is
// outside data and any other scheme would run whatever the desktop maps to it), or the opener
// answers that nothing took it, unless `view` is gone or hidden by then. Errors thrown by the
// opener reach the caller.
QCoro::Task<> openDownloadUrl(QWidget* view, std::optional<QString> address, QString failureText, UrlOpener opener);

// Runs a check; when `view` is still shown, shows the update dialog (product name "Tovrin"
// when the checker has none) if a newer release exists, a snackbar with `failedText` when the
// check failed, else one with `upToDateText`.
QCoro::Task<> checkForUpdatesAndNotify(QWidget* view, UpdateChecker& checker, UpdateDialogStrings strings,
                                       QString upToDateText, QString failedText, UrlOpener opener);

}  // namespace tovrin::app
