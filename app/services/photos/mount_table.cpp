#include "services/photos/mount_table.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <chrono>

namespace tovrin::app {

namespace {

// How long a read table stands for the system's.
constexpr std::chrono::seconds kFreshFor{5};

// mountinfo writes a space, a tab, a newline and a backslash in a field as "\ooo".
QString unescaped(const QByteArray& field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      bool ok = false;
      const int code = field.mid(i + 1, 3).toInt(&ok, 8);
      if (ok && code >= 0 && code < 256) {
        out.append(static_cast<char>(code));
        i += 3;
        continue;
      }
    }
    out.append(field[i]);
  }
  return QString::fromUtf8(out);
}

bool isInside(const QString& path, const QString& folder) {
  if (folder == QLatin1String("/")) return true;
  return path == folder || (path.startsWith(folder) && path.at(folder.size()) == u'/');
}

}  // namespace

MountTable MountTable::parse(const QByteArray& mountInfo) {
  std::vector<MountEntry> entries;
  for (const QByteArray& line : mountInfo.split('\n')) {
    // id parent major:minor root mount-point options [optional fields...] - type source super-options
    const QList<QByteArray> fields = line.split(' ');
    const qsizetype separator = fields.indexOf(QByteArray("-"));
    if (fields.size() < 5 || separator < 6 || separator + 2 >= fields.size()) continue;
    entries.push_back({unescaped(fields[4]), unescaped(fields[separator + 1]), unescaped(fields[separator + 2])});
  }
  return MountTable(std::move(entries));
}

std::shared_ptr<const MountTable> MountTable::current() {
  static QMutex mutex;
  static std::shared_ptr<const MountTable> table;
  static QDeadlineTimer stale;
  const QMutexLocker locker(&mutex);
  if (!table || stale.hasExpired()) {
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    table = std::make_shared<const MountTable>(file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : MountTable());
    stale.setRemainingTime(kFreshFor);
  }
  return table;
}

std::optional<MountEntry> MountTable::mountOf(const QString& path) const {
  if (!path.startsWith(u'/')) return std::nullopt;
  const MountEntry* best = nullptr;
  for (const MountEntry& entry : entries_) {
    if (!isInside(path, entry.mountPoint)) continue;
    // The later of two mounts on the same folder is the one that shows.
    if (best == nullptr || entry.mountPoint.size() >= best->mountPoint.size()) best = &entry;
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

}  // namespace tovrin::app
