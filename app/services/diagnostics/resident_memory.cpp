/*
 * Reads the status text once and searches it for both figures, so the caller gets a pair from the
 * same reading or nothing.
 */
#include "services/diagnostics/resident_memory.h"

#include <QFile>
#include <QRegularExpression>

namespace tovrin::app {

namespace {

// The bytes of a "<name>:   <count> kB" line of `status`; nullopt without such a line.
std::optional<qint64> kibibyteLine(const QString& status, const QString& name) {
  // In multiline mode ^ and $ match at line breaks too. "VmRSS:   2048 kB" gives 2048 * 1024 =
  // 2097152 bytes. The limit of 15 digits keeps that product, at most about 1.02e18, inside
  // qint64.
  const QRegularExpression line(QStringLiteral("^%1:\\s*([0-9]{1,15})\\s*kB$").arg(name),
                                QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = line.match(status);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1).toLongLong() * 1024;
}

}  // namespace

std::optional<ResidentMemory> readResidentMemory(const QString& statusFile) {
  QFile file(statusFile);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QString status = QString::fromUtf8(file.readAll());
  const std::optional<qint64> current = kibibyteLine(status, QStringLiteral("VmRSS"));
  const std::optional<qint64> peak = kibibyteLine(status, QStringLiteral("VmHWM"));
  if (!current || !peak) return std::nullopt;
  return ResidentMemory{*current, *peak};
}

}  // namespace tovrin::app
