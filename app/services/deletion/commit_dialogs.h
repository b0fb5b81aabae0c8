// The dialogs a commit may show, behind an interface so that the pipeline's tests script the
// user's answers: the permanent-delete confirmations for photos on other drives and the
// space-freed explanation after the commit screen closed. WidgetCommitDialogs
// (widget_commit_dialogs.h) shows the real ones over a screen. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <optional>

#include "services/deletion/committed_delete.h"
#include "services/deletion/off_drive_space.h"

namespace tovrin::app {

class CommitDialogs {
 public:
  virtual ~CommitDialogs() = default;
  // The chain shown when the plan's photos do not fit at home; the consent names every photo
  // of the plan, none when any step was declined or the screen went away.
  virtual QCoro::Task<std::optional<PermanentDeleteConsent>> confirmPermanentDeleteOffDrive(OffDriveSpacePlan plan) = 0;
  // The chain behind the commit screen's skip-copy button; the same answers.
  virtual QCoro::Task<std::optional<PermanentDeleteConsent>> confirmSkipCopyOffDrive(OffDriveSpacePlan plan) = 0;
  // Explains once per kind of destination when the space is freed; true when a dialog showed.
  virtual QCoro::Task<bool> showSpaceFreedDialogOnce(QList<DeleteKind> kinds) = 0;
};

// Shows nothing and answers as a user who declines: no consent, no explanation. For commits
// run where no one is asked (tests, benchmarks, screenshot states).
class NotShownCommitDialogs final : public CommitDialogs {
 public:
  QCoro::Task<std::optional<PermanentDeleteConsent>> confirmPermanentDeleteOffDrive(OffDriveSpacePlan) override {
    co_return std::nullopt;
  }
  QCoro::Task<std::optional<PermanentDeleteConsent>> confirmSkipCopyOffDrive(OffDriveSpacePlan) override {
    co_return std::nullopt;
  }
  QCoro::Task<bool> showSpaceFreedDialogOnce(QList<DeleteKind>) override { co_return false; }
};

}  // namespace tovrin::app
