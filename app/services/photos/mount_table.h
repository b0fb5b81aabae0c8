// The system's mount table as the cloud-path hints read it: each mount's folder, file-system
// type and source, parsed from /proc/self/mountinfo. `MountTable::current()` reads the file
// again when the copy it holds is more than a few seconds old, so a loop over many paths
// reads it once. Thread-safe.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace tovrin::app {

struct MountEntry {
  QString mountPoint;  // absolute, with the kernel's octal escapes ("\040" for a space) undone
  QString fsType;      // "ext4", "fuse.rclone", "fuse.gvfsd-fuse", ...
  QString source;      // "/dev/sda1", "gdrive:", ...

  bool operator==(const MountEntry&) const = default;
};

class MountTable {
 public:
  MountTable() = default;
  explicit MountTable(std::vector<MountEntry> entries) : entries_(std::move(entries)) {}

  // The lines of a mountinfo file; a line that is not one is skipped.
  static MountTable parse(const QByteArray& mountInfo);
  // This process's table (an empty one where /proc/self/mountinfo cannot be read).
  static std::shared_ptr<const MountTable> current();

  // The mount that holds `path` (absolute): the one with the longest mount folder that is
  // `path` or one of its parents; none for a relative path or an empty table.
  std::optional<MountEntry> mountOf(const QString& path) const;

  const std::vector<MountEntry>& entries() const { return entries_; }

 private:
  std::vector<MountEntry> entries_;
};

}  // namespace tovrin::app
