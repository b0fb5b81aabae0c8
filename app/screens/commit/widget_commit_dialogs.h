// The commit's real dialogs (permanent_delete_dialogs.h, space_freed_dialog.h), shown over
// `context`, a widget of the review screen. Once `context` is gone the confirmations answer
// none and the explanation shows nothing. UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include "services/deletion/commit_dialogs.h"
#include "services/settings/settings_service.h"

namespace tovrin::app {

class WidgetCommitDialogs final : public CommitDialogs {
 public:
  // `settings` outlives this object (the application's services).
  WidgetCommitDialogs(QWidget* context, SettingsService& settings) : context_(context), settings_(settings) {}

  QCoro::Task<std::optional<PermanentDeleteConsent>> confirmPermanentDeleteOffDrive(OffDriveSpacePlan plan) override;
  QCoro::Task<std::optional<PermanentDeleteConsent>> confirmSkipCopyOffDrive(OffDriveSpacePlan plan) override;
  QCoro::Task<bool> showSpaceFreedDialogOnce(QList<DeleteKind> kinds) override;

 private:
  QPointer<QWidget> context_;
  SettingsService& settings_;
};

}  // namespace tovrin::app
