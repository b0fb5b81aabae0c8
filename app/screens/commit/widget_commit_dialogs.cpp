/*
 * Shows the commit's dialogs over a widget that may be destroyed before a question is asked. Each
 * method first tests that widget, then starts the free function that opens the dialog, awaits it
 * and passes its answer on unchanged.
 */
#include "screens/commit/widget_commit_dialogs.h"

#include "widgets/permanent_delete_dialogs.h"
#include "widgets/space_freed_dialog.h"

namespace tovrin::app {

QCoro::Task<std::optional<PermanentDeleteConsent>> WidgetCommitDialogs::confirmPermanentDeleteOffDrive(
    OffDriveSpacePlan plan) {
  // The guarded pointer reads null once the widget is destroyed, so the commit gets "no consent"
  // instead of a dialog over a dead parent.
  if (!context_) co_return std::nullopt;
  // A named local keeps the task in this coroutine's frame until the await has finished.
  QCoro::Task<std::optional<PermanentDeleteConsent>> asking =
      app::confirmPermanentDeleteOffDrive(context_, std::move(plan));
  const std::optional<PermanentDeleteConsent> consent = co_await asking;
  co_return consent;
}

QCoro::Task<std::optional<PermanentDeleteConsent>> WidgetCommitDialogs::confirmSkipCopyOffDrive(
    OffDriveSpacePlan plan) {
  if (!context_) co_return std::nullopt;
  QCoro::Task<std::optional<PermanentDeleteConsent>> asking = app::confirmSkipCopyOffDrive(context_, std::move(plan));
  const std::optional<PermanentDeleteConsent> consent = co_await asking;
  co_return consent;
}

QCoro::Task<bool> WidgetCommitDialogs::showSpaceFreedDialogOnce(QList<DeleteKind> kinds) {
  if (!context_) co_return false;
  QCoro::Task<bool> showing = app::showSpaceFreedDialogOnce(context_, std::move(kinds), settings_);
  const bool shown = co_await showing;
  co_return shown;
}

}  // namespace tovrin::app
