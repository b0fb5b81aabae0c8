#include "platform/sysfs.h"

#include <QFile>

namespace tovrin::platform {

namespace {
// No attribute this system reads is longer; a bound keeps a wrong path from reading much.
constexpr qint64 kAttributeLimit = 64 * 1024;
}  // namespace

Sysfs::Sysfs(QString root) : root_(std::move(root)) {}

QString Sysfs::path(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }

std::optional<QString> Sysfs::readAttribute(const QString& relative) const {
  QFile file(path(relative));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.read(kAttributeLimit);
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return QString::fromUtf8(bytes).trimmed();
}

}  // namespace tovrin::platform
