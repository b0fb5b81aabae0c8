// The trash screen's two questions, as dialogs over the screen: restoring elsewhere when the
// photo's drive is missing or different, and emptying the trash. Their texts are chosen by
// pure functions, so tests read them without a dialog. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QWidget>

#include "l10n/app_localizations.h"
#include "services/trash/drive_check.h"

namespace tovrin::app {

struct RestoreElsewhereQuestion {
  DriveCheck check = DriveCheck::missing;  // missing or different
  QString drive;                           // the drive's name as the user knows it
  bool inSystemTrash = false;              // the photo is in a system Trash: only informs, no folder offered
};

struct DialogTexts {
  QString objectName;
  QString title;
  QString body;
  QString confirmLabel;  // empty: Cancel alone
};

DialogTexts restoreElsewhereTexts(const AppLocalizations& texts, const RestoreElsewhereQuestion& question);

// `appTrashCount`: listed entries whose files emptying deletes; the others are in a system Trash.
DialogTexts emptyTrashTexts(const AppLocalizations& texts, qsizetype appTrashCount, bool anyInSystemTrash);

// "trash.driveMissing" or "trash.driveDifferent": Cancel ("trash.drive.cancel", focused) and,
// unless the photo is in a system Trash, "Restore to a folder..." ("trash.restoreToFolder").
// True only for the latter; closing it any other way answers false.
QCoro::Task<bool> askRestoreElsewhere(QWidget* opener, RestoreElsewhereQuestion question);

// "Empty Trash?": Cancel and the confirm button in the error colours ("trash.confirmEmpty").
// True only for the confirm button.
QCoro::Task<bool> askEmptyTrash(QWidget* opener, qsizetype appTrashCount, bool anyInSystemTrash);

}  // namespace tovrin::app
