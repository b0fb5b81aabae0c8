// Whether the drive a trashed photo came from is connected again: the volume identity at a
// mount point (`identifyDrive`) and the check of a drive record against it (`checkDrive`).
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>

#include "platform/process_runner.h"
#include "services/trash/trash_drive_store.h"

namespace tovrin::app {

enum class DriveCheck {
  ok,         // restoring in place can go ahead
  missing,    // nothing is mounted at the record's root
  different,  // a volume with another identity is mounted there
};

// "DriveCheck." followed by the value's name.
QString driveCheckText(DriveCheck check);

// The identity of the volume mounted at `root`: "uuid:" + the UUID that
// `findmnt -n -o UUID --mountpoint <root>` prints (run directly, killed after 5 s). None when
// findmnt cannot be started, fails, is killed or prints no UUID. Never throws. UI thread;
// `runner` must outlive the task.
QCoro::Task<std::optional<QString>> identifyDrive(QString root,
                                                  platform::ProcessRunner& runner = platform::ProcessRunner::system());

// The name shown for the drive mounted at `root`: a network share written with two leading
// backslashes, or a drive letter and a colon, unchanged; else the mount point's last
// component, and `root` itself when that is empty ("/"). Thread-safe.
QString volumeDisplayName(const QString& root);

// True when `path` is a folder on which a volume is mounted (not a folder inside one, such
// as the empty folder left where a drive was mounted). Thread-safe.
bool isMountPoint(const QString& path);

// `missing` when the record's root is not a mount point; `ok` when the record has no
// identity, or the volume there cannot be identified or has the record's identity;
// `different` otherwise. Never throws. UI thread.
QCoro::Task<DriveCheck> checkDrive(TrashDriveRecord record,
                                   platform::ProcessRunner& runner = platform::ProcessRunner::system());

}  // namespace tovrin::app
