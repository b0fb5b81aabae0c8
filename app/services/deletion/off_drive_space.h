// The space plan of a commit's photos that lie on another drive than the application trash.
// A photo going to the trash is moved there; from another volume that means a copy onto the
// trash's volume, which takes room until the trash is emptied. The plan finds those photos,
// adds up their sizes and holds the free space of the trash's volume, so the commit can ask
// the user before it fills the disk.
//
// The trash lives in the analysis library's data folder ($XDG_DATA_HOME/tovrin, else
// ~/.local/share/tovrin), which need not be on the home folder's volume: that folder is what
// the plan measures.
#pragma once

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "bridge/records.h"
#include "platform/environment.h"
#include "platform/process_runner.h"

namespace tovrin::app {

// Room kept free on the trash's volume beyond the copies themselves: 1 GiB.
inline constexpr qint64 kOffDriveSpareBytes = 1'073'741'824;

struct OffDriveSpacePlan {
  // The photos whose folder lies on another volume than the trash's, in the order given.
  QList<bridge::PhotoDto> photos;
  // The mount point of each of those photos' volume, by photo id.
  QHash<qint64, QString> mountPoints;
  // Free bytes of the trash's volume; nullopt when they could not be had.
  std::optional<qint64> freeBytes;

  // No off-drive photo.
  bool isEmpty() const { return photos.isEmpty(); }
  // The sum of the off-drive photos' sizes.
  qint64 neededBytes() const;
  // True without off-drive photos, without a free-space figure, or when the free bytes cover
  // the needed bytes plus kOffDriveSpareBytes.
  bool fits() const;
  // The distinct display names of the mount points, in the photos' order, joined with ", ".
  QString driveNames() const;
  // The distinct mount points, in the photos' order.
  QStringList distinctMountPoints() const;
};

// The folder whose volume holds the application trash: "$XDG_DATA_HOME/tovrin" when
// XDG_DATA_HOME is an absolute path, else "$HOME/.local/share/tovrin" when HOME is set and
// not empty (as the analysis library chooses its data folder); else nullopt. Thread-safe.
std::optional<QString> trashLocationForPlatform(const platform::Environment& environment);

// The mount point of the volume holding `path`, from `df -P <path>` (killed after 3 s);
// nullopt when df cannot be started, times out, fails or prints nothing parseDfMountPoint
// understands. Never throws. UI thread; `runner` must outlive the task.
QCoro::Task<std::optional<QString>> probeVolumeRoot(QString path, platform::ProcessRunner& runner);

// The mount point in the first data line of `df -P` output: the second line that is not
// blank, trailing white space cut, is matched by `\s\d+%\s+(.+)$`, so a mount point holding
// blanks stays whole. nullopt with fewer than two such lines or without a match. Thread-safe.
std::optional<QString> parseDfMountPoint(const QString& output);

// The plan of `photos`: empty without a trash location (see trashLocationForPlatform), when
// its volume cannot be probed, or when no photo lies on another volume; then no free-space
// probe runs. Each photo's folder is probed once per call (failures remembered too); a photo
// whose folder cannot be probed counts as on the trash's volume. The trash location is
// probed at its nearest existing folder, as the trash will be made there. Never throws. UI
// thread; `environment` and `runner` must outlive the task.
QCoro::Task<OffDriveSpacePlan> planOffDriveSpace(
    QList<bridge::PhotoDto> photos, const platform::Environment& environment = platform::Environment::system(),
    platform::ProcessRunner& runner = platform::ProcessRunner::system());

}  // namespace tovrin::app
