// The seam for the kernel's sysfs tree (thermal zones, power supplies): services read their
// attributes through a Sysfs, and tests point one at a folder they filled.
#pragma once

#include <QString>
#include <optional>

namespace tovrin::platform {

class Sysfs {
 public:
  // The tree under `root`; "/sys" is the system's.
  explicit Sysfs(QString root = QStringLiteral("/sys"));

  const QString& root() const { return root_; }
  // The absolute path of `relative` (such as "class/thermal") under the root.
  QString path(const QString& relative) const;
  // The text of the attribute file `relative` with surrounding white space removed; nullopt
  // when it is missing or unreadable. Attributes are small, in-memory files, so this is
  // quick enough for the UI thread. Thread-safe.
  std::optional<QString> readAttribute(const QString& relative) const;

 private:
  QString root_;
};

}  // namespace tovrin::platform
