// Feeds arbitrary output, as `df -P`, `df -Pk` and `findmnt -n -o UUID` would print it, to
// the parsers of the free-space, mount-point and drive-identity probes, and the mount point
// found to the drive's display name. The free space is never negative and counts whole
// 1024-byte blocks; a mount point is never empty; an identity is one line.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "services/deletion/off_drive_space.h"
#include "services/system/free_disk_space.h"
#include "services/trash/drive_check.h"
#include "services/trash/findmnt_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin::app;
  const QByteArray output = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString text = QString::fromUtf8(output);  // as runDf hands it on

  if (const auto free = FreeDiskSpace::parseDfOutput(text); free && (*free < 0 || *free % 1024 != 0)) {
    __builtin_trap();
  }
  if (const auto root = parseDfMountPoint(text)) {
    if (root->isEmpty()) __builtin_trap();
    (void)volumeDisplayName(*root);
  }
  if (const auto identity = parseFindmntUuid(output)) {
    if (!identity->startsWith(QStringLiteral("uuid:")) || identity->contains(QLatin1Char('\n'))) __builtin_trap();
  }
  return 0;
}
