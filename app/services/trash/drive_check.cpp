/*
 * Tells whether the volume a drive record describes is mounted at its root again. The check goes
 * from the cheap mount-point test through Qt to a findmnt run, whose UUID is compared with the
 * identity in the record. Only two known, unequal identities count as a different drive; an
 * unknown one passes.
 */
#include "services/trash/drive_check.h"

#include "services/trash/findmnt_output.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStringList>
#include <chrono>

namespace tovrin::app {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kFindmntLimit = 5s;

}  // namespace

QString driveCheckText(DriveCheck check) {
  switch (check) {
    case DriveCheck::ok:
      return QStringLiteral("DriveCheck.ok");
    case DriveCheck::missing:
      return QStringLiteral("DriveCheck.missing");
    case DriveCheck::different:
      return QStringLiteral("DriveCheck.different");
  }
  return {};
}

QCoro::Task<std::optional<QString>> identifyDrive(QString root, platform::ProcessRunner& runner) {
  const QString program = QStringLiteral("findmnt");
  const QStringList arguments{QStringLiteral("-n"), QStringLiteral("-o"), QStringLiteral("UUID"),
                              QStringLiteral("--mountpoint"), root};
  QCoro::Task<platform::ProcessResult> running = runner.run(program, arguments, kFindmntLimit);
  const platform::ProcessResult result = co_await running;
  if (!result.succeeded()) co_return std::nullopt;
  co_return parseFindmntUuid(result.standardOutput);
}

std::optional<QString> parseFindmntUuid(const QByteArray& output) {
  const QString uuid = QString::fromUtf8(output).trimmed();
  // A line break left after trimming means several lines, hence no single identity. "1234-ABCD\n"
  // becomes "uuid:1234-ABCD".
  if (uuid.isEmpty() || uuid.contains(QLatin1Char('\n'))) return std::nullopt;
  return QStringLiteral("uuid:") + uuid;
}

QString volumeDisplayName(const QString& root) {
  static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:$"));
  if (root.startsWith(QStringLiteral("\\\\")) || driveLetter.match(root).hasMatch()) return root;
  // cleanPath drops a trailing slash, which would leave fileName() empty: "/media/usb/" gives
  // "usb".
  const QString name = QFileInfo(QDir::cleanPath(root)).fileName();
  return name.isEmpty() ? root : name;
}

bool isMountPoint(const QString& path) {
  const QFileInfo folder(path);
  if (!folder.isDir()) return false;
  const QStorageInfo volume(path);
  // For a plain folder, rootPath() is the mount point of the volume around it: an empty "/mnt/usb"
  // on the root volume yields "/", which differs.
  return volume.isValid() && volume.rootPath() == folder.canonicalFilePath();
}

QCoro::Task<DriveCheck> checkDrive(TrashDriveRecord record, platform::ProcessRunner& runner) {
  // Must come before the findmnt query: a failed query counts as ok below, so an absent drive
  // would pass.
  if (!isMountPoint(record.root)) co_return DriveCheck::missing;
  if (!record.identity) co_return DriveCheck::ok;
  QCoro::Task<std::optional<QString>> identifying = identifyDrive(record.root, runner);
  const std::optional<QString> present = co_await identifying;
  if (!present || *present == *record.identity) co_return DriveCheck::ok;
  co_return DriveCheck::different;
}

}  // namespace tovrin::app
