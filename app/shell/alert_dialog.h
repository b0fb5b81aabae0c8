// The content of a plain dialog: a title ("alertDialog.title"), a body text ("alertDialog.body",
// scrolling when the window is too low for it) and a row of actions at the bottom right, each answering its value (see
// dialogs.h). Screens open it with showDialog, or use confirm for a yes-or-no question whose cancel and dismissal both
// answer no.
//
//   const bool emptied = co_await confirm(this, {.title = ..., .body = ..., .confirmLabel = ...,
//                                                .cancelLabel = ..., .objectName = "trash.emptyDialog"});
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QWidget>
#include <any>
#include <vector>

#include "packages/ui_kit/button_colors.h"

namespace tovrin::app {

struct DialogAction {
  QString label;
  std::any answer;  // empty: answers none
  ButtonKind kind = ButtonKind::text;
  QString objectName;
};

class AlertDialogContent final : public QWidget {
  Q_OBJECT

 public:
  // An empty `body` shows none.
  AlertDialogContent(const QString& title, const QString& body, const std::vector<DialogAction>& actions,
                     QWidget* parent = nullptr);
};

struct ConfirmTexts {
  QString title;
  QString body;
  QString confirmLabel;
  QString cancelLabel;
  QString objectName;        // the dialog's; its buttons are "<objectName>.confirm" and ".cancel"
  bool destructive = false;  // the confirm button in the error colour
};

// A dialog with cancel and confirm: true only for confirm.
QCoro::Task<bool> confirm(QWidget* opener, ConfirmTexts texts);

}  // namespace tovrin::app
