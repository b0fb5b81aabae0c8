/*
 * Builds the texts of the two trash questions, shows them as dialogs and turns the outcome into a
 * plain bool. Each question has a pure function that picks its texts and a coroutine that reads
 * the current catalogue, calls that function and hands the result to ask. An empty confirm label
 * is the signal that passes between the two halves: ask then offers Cancel alone, so the answer
 * can't be true.
 */
#include "screens/trash_screen/trash_dialogs.h"

#include <QStringList>

#include "packages/ui_kit/kit_button.h"
#include "shell/alert_dialog.h"
#include "shell/dialogs.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

const QString kProductName = QStringLiteral("Tovrin");

// Opens the texts as a dialog with Cancel first (it takes the focus) and, when there is one,
// the confirm action; answers whether the confirm action was pressed.
QCoro::Task<bool> ask(QWidget* opener, DialogTexts texts, QString cancelName, QString confirmName,
                      ButtonKind confirmKind, ButtonTone confirmTone) {
  // The texts and names come in by value, so they live in the coroutine's frame while the dialog
  // is open, even after the caller's own objects are gone.
  const auto catalogue = currentLocalizations().catalogue();
  std::vector<DialogAction> actions{{catalogueText(catalogue->commonCancel()), false, ButtonKind::text, cancelName}};
  // The confirm action is the one carrying true; Cancel carries false.
  if (!texts.confirmLabel.isEmpty()) actions.push_back({texts.confirmLabel, true, confirmKind, confirmName});
  auto* content = new AlertDialogContent(texts.title, texts.body, actions);
  // The tone is set on the finished button, found by the object name its action gave it, under the
  // same condition that added the action.
  if (!texts.confirmLabel.isEmpty()) content->findChild<KitButton*>(confirmName)->setTone(confirmTone);
  OverlayOptions options;
  options.objectName = texts.objectName;
  QCoro::Task<std::optional<bool>> answering = showDialog<bool>(opener, content, options);
  const std::optional<bool> answer = co_await answering;
  // A dialog closed without pressing either action gives no value, which counts as a refusal.
  co_return answer.value_or(false);
}

}  // namespace

DialogTexts restoreElsewhereTexts(const AppLocalizations& texts, const RestoreElsewhereQuestion& question) {
  // Every check other than different reads as missing, in the object name and the title alike.
  const bool missing = question.check != DriveCheck::different;
  const std::string drive = question.drive.toStdString();
  DialogTexts dialog;
  dialog.objectName = missing ? QStringLiteral("trash.driveMissing") : QStringLiteral("trash.driveDifferent");
  dialog.title =
      catalogueText(missing ? texts.trashRestoreDriveMissingTitle() : texts.trashRestoreDriveDifferentTitle());
  // This branch leaves confirmLabel empty, so the dialog only informs and closes with Cancel.
  if (question.inSystemTrash) {
    dialog.body = catalogueText(texts.trashRestoreDriveMissingBodySystem(drive));
  } else {
    dialog.body = catalogueText(missing ? texts.trashRestoreDriveMissingBody(drive)
                                        : texts.trashRestoreDriveDifferentBody(drive, kProductName.toStdString()));
    dialog.confirmLabel = catalogueText(texts.trashRestoreToFolderButton());
  }
  return dialog;
}

DialogTexts emptyTrashTexts(const AppLocalizations& texts, qsizetype appTrashCount, bool anyInSystemTrash) {
  QStringList body;
  // With 3 files in the app's trash and others in a system Trash, the body is both sentences
  // joined by a space and the button deletes permanently. With a count of 0 only the system note
  // remains and the button just clears the list.
  if (appTrashCount > 0) body << catalogueText(texts.trashScreenEmptyTrashDialogBody(appTrashCount));
  if (anyInSystemTrash) body << catalogueText(texts.trashScreenEmptyTrashSystemNote());
  return {QStringLiteral("trash.emptyDialog"), catalogueText(texts.trashScreenEmptyTrashDialogTitle()),
          body.join(QLatin1Char(' ')),
          catalogueText(appTrashCount == 0 ? texts.trashScreenClearListButton()
                                           : texts.trashScreenPermanentlyDeleteButton())};
}

QCoro::Task<bool> askRestoreElsewhere(QWidget* opener, RestoreElsewhereQuestion question) {
  const DialogTexts texts = restoreElsewhereTexts(*currentLocalizations().catalogue(), question);
  QCoro::Task<bool> asking = ask(opener, texts, QStringLiteral("trash.drive.cancel"),
                                 QStringLiteral("trash.restoreToFolder"), ButtonKind::text, ButtonTone::primary());
  const bool answer = co_await asking;
  co_return answer;
}

QCoro::Task<bool> askEmptyTrash(QWidget* opener, qsizetype appTrashCount, bool anyInSystemTrash) {
  const DialogTexts texts = emptyTrashTexts(*currentLocalizations().catalogue(), appTrashCount, anyInSystemTrash);
  QCoro::Task<bool> asking = ask(opener, texts, QStringLiteral("trash.emptyDialog.cancel"),
                                 QStringLiteral("trash.confirmEmpty"), ButtonKind::filled, ButtonTone::error());
  const bool answer = co_await asking;
  co_return answer;
}

}  // namespace tovrin::app
