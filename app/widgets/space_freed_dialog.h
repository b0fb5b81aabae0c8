// The explanation after a commit of when its space is really freed, once per kind of
// destination on this installation: the photo library's Recently Deleted, the phone's trash,
// the application trash (with its automatic emptying, when set) and the system Trash.
// Permanent deletes need none. The variants explained are remembered by name in the
// preference "space_freed_dialog_seen", each before its dialog shows. UI thread.
#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "services/deletion/committed_delete.h"
#include "services/settings/settings_service.h"

namespace tovrin::app {

enum class SpaceFreedVariant { appleLibrary, androidLibrary, androidFolder, desktopFolder, systemTrash };

inline const QString kSpaceFreedSeenKey = QStringLiteral("space_freed_dialog_seen");

// "appleLibrary", "androidLibrary", "androidFolder", "desktopFolder", "systemTrash".
QString spaceFreedVariantName(SpaceFreedVariant variant);

// The variants to explain for `kinds` (in the order first met, each once), without those whose
// name is in `seen`.
QList<SpaceFreedVariant> spaceFreedVariantsFor(const QList<DeleteKind>& kinds, const QStringList& seen);

// Shows the dialog of every variant of `kinds` not yet explained, one after the other over
// `context` while it is mounted; true when at least one showed. The application trash's
// variant names the days of automatic emptying from the settings. Preference and settings
// errors reach the caller.
QCoro::Task<bool> showSpaceFreedDialogOnce(QWidget* context, QList<DeleteKind> kinds, SettingsService& settings);

}  // namespace tovrin::app
