/*
 * Finds the photos whose folder is on another volume than the trash, and weighs their total size
 * against the trash volume's free space. Volumes are compared by the mount point that df reports.
 * The planner first probes the trash volume, then each photo's folder through a cache that lives
 * for one call, and measures free space last, only if an off-drive photo was found. The resulting
 * plan answers questions about fit, mount points and drive names from its own fields, with no
 * further probing.
 */
#include "services/deletion/off_drive_space.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "services/system/df_command.h"
#include "services/system/free_disk_space.h"
#include "services/trash/drive_check.h"
#include "utils/worker_task.h"

namespace tovrin::app {

namespace {

// `path` itself when it exists, else its nearest existing ancestor ("/" at the latest).
// Blocking.
QString nearestExistingFolder(QString path) {
  // Climbs one level at a time, so a missing /home/u/.local/share/tovrin may end at
  // /home/u/.local. The parent check stops the loop where a path is its own parent, as with "/" or
  // ".", which would otherwise repeat forever.
  while (!QFileInfo::exists(path)) {
    const QString parent = QFileInfo(path).path();
    if (parent == path) break;
    path = parent;
  }
  return path;
}

// Remembers the mount point of each folder probed during one plan, failures included.
class VolumeProbes {
 public:
  explicit VolumeProbes(platform::ProcessRunner& runner) : runner_(runner) {}

  QCoro::Task<std::optional<QString>> rootOf(QString folder) {
    // The lookup goes by iterator because a stored nullopt is a real answer: a folder whose probe
    // failed is found here and not probed again.
    const auto known = roots_.constFind(folder);
    if (known != roots_.constEnd()) co_return *known;
    QCoro::Task<std::optional<QString>> probing = probeVolumeRoot(folder, runner_);
    const std::optional<QString> root = co_await probing;
    roots_.insert(folder, root);
    co_return root;
  }

 private:
  platform::ProcessRunner& runner_;
  QHash<QString, std::optional<QString>> roots_;
};

}  // namespace

qint64 OffDriveSpacePlan::neededBytes() const {
  qint64 total = 0;
  for (const bridge::PhotoDto& photo : photos) total += photo.fileSize;
  return total;
}

bool OffDriveSpacePlan::fits() const {
  if (photos.isEmpty() || !freeBytes) return true;
  // The bound is inclusive. Photos adding up to 3 GiB need 4 GiB free with the spare room, and
  // exactly 4 GiB still fits.
  return *freeBytes >= neededBytes() + kOffDriveSpareBytes;
}

QStringList OffDriveSpacePlan::distinctMountPoints() const {
  QStringList roots;
  QSet<QString> seen;
  for (const bridge::PhotoDto& photo : photos) {
    const QString root = mountPoints.value(photo.id);
    if (!seen.contains(root)) {
      seen.insert(root);
      roots.append(root);
    }
  }
  return roots;
}

QString OffDriveSpacePlan::driveNames() const {
  QStringList names;
  QSet<QString> seen;
  for (const QString& root : distinctMountPoints()) {
    // Names are made distinct a second time because two different mount points can yield the same
    // display name.
    const QString name = volumeDisplayName(root);
    if (!seen.contains(name)) {
      seen.insert(name);
      names.append(name);
    }
  }
  return names.join(QStringLiteral(", "));
}

std::optional<QString> trashLocationForPlatform(const platform::Environment& environment) {
  const std::optional<QString> dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
  // A relative or empty XDG_DATA_HOME is ignored and the choice falls through to HOME.
  if (dataHome && dataHome->startsWith(QLatin1Char('/'))) return *dataHome + QStringLiteral("/tovrin");
  const std::optional<QString> home = environment.value(QStringLiteral("HOME"));
  if (home && !home->isEmpty()) return *home + QStringLiteral("/.local/share/tovrin");
  return std::nullopt;
}

std::optional<QString> parseDfMountPoint(const QString& output) {
  QStringList lines = output.split(QLatin1Char('\n'));
  lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
  if (lines.size() < 2) return std::nullopt;
  // Index 0 is the df header, so the data is at index 1 once blank lines are gone.
  QString line = lines[1];
  while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
  // The percentage column is the anchor, since it comes right before the mount point. From
  // "/dev/sdb1 1000 500 500 50% /media/My Disk" the capture is "/media/My Disk".
  static const QRegularExpression mountPoint(QStringLiteral("\\s\\d+%\\s+(.+)$"));
  const QRegularExpressionMatch match = mountPoint.match(line);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1);
}

QCoro::Task<std::optional<QString>> probeVolumeRoot(QString path, platform::ProcessRunner& runner) {
  QCoro::Task<std::optional<QString>> asking = runDf({QStringLiteral("-P")}, std::move(path), runner);
  const std::optional<QString> output = co_await asking;
  if (!output) co_return std::nullopt;
  co_return parseDfMountPoint(*output);
}

QCoro::Task<OffDriveSpacePlan> planOffDriveSpace(QList<bridge::PhotoDto> photos,
                                                 const platform::Environment& environment,
                                                 platform::ProcessRunner& runner) {
  const std::optional<QString> location = trashLocationForPlatform(environment);
  if (!location || photos.isEmpty()) co_return OffDriveSpacePlan{};
  // The existence checks block on the file system, so they run on a worker while this coroutine
  // waits.
  QCoro::Task<QString> finding = onWorker([path = *location] { return nearestExistingFolder(path); });
  const QString trashFolder = co_await finding;
  QCoro::Task<std::optional<QString>> probingTrash = probeVolumeRoot(trashFolder, runner);
  const std::optional<QString> trashRoot = co_await probingTrash;
  if (!trashRoot) co_return OffDriveSpacePlan{};

  OffDriveSpacePlan plan;
  VolumeProbes probes(runner);
  for (const bridge::PhotoDto& photo : photos) {
    const QString folder = QFileInfo(QString::fromStdString(photo.path)).path();
    QCoro::Task<std::optional<QString>> probing = probes.rootOf(folder);
    const std::optional<QString> root = co_await probing;
    // With no known mount point there is nothing to compare, so the photo stays out of the plan
    // and adds nothing to the bytes needed.
    if (!root || *root == *trashRoot) continue;
    plan.photos.append(photo);
    plan.mountPoints.insert(photo.id, *root);
  }
  if (plan.isEmpty()) co_return OffDriveSpacePlan{};
  // Measured at the existing ancestor found above, because the trash folder itself may not have
  // been made yet.
  QCoro::Task<std::optional<qint64>> measuring = FreeDiskSpace::forPath(trashFolder, runner);
  plan.freeBytes = co_await measuring;
  co_return plan;
}

}  // namespace tovrin::app
