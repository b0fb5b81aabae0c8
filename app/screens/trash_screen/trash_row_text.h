// The small decisions of the trash screen's rows and dialogs, kept apart from the widgets:
// the trashed-at text, the name of the drive a photo came from, and when a row's restore
// control shrinks to an icon. Thread-safe.
#pragma once

#include <QString>
#include <QTimeZone>

namespace tovrin::app {

// Unix `seconds` in `zone` as "2024-03-07 09:05": the year unpadded, month, day, hour
// (24-hour clock) and minute on two digits.
QString formatTrashedAt(qint64 seconds, const QTimeZone& zone = QTimeZone::systemTimeZone());

// The drive a path lies on, as the restore dialogs name it: the mount's own folder under
// /media/<user>/, /run/media/<user>/, /mnt/ or /Volumes/, else the path's first component
// ("/home/kim/a.jpg" gives "home"). Components are split at "/" and "\", empty ones
// dropped; a path without any gives itself.
QString trashDriveName(const QString& path);

// Whether the restore control is the icon alone: the label's width plus 50 is more than
// 40 % of the row's width.
bool restoreIsCompact(int labelWidth, int rowWidth);

}  // namespace tovrin::app
