/*
 * Finds the free bytes at a path by running df and parsing its table. forPath hands the output to
 * parseDfOutput; forPaths repeats that path by path and keeps the smallest answer. A failed run
 * and an unrecognised table both end as nullopt.
 */
#include "services/system/free_disk_space.h"

#include <QRegularExpression>
#include <QStringList>
#include <limits>

#include "services/system/df_command.h"

namespace tovrin::app {

namespace {

std::optional<qint64> blockCount(const QString& field) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  // The pattern comes first because toLongLong would also accept a sign; a number too large for
  // qint64 passes the pattern and is caught by `ok`.
  if (!digits.match(field).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 value = field.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// Accepts a percentage such as "42%", or the "-" df prints when it has none.
bool isCapacity(const QString& field) {
  static const QRegularExpression capacity(QStringLiteral("^([0-9]+%|-)$"));
  return capacity.match(field).hasMatch();
}

}  // namespace

std::optional<qint64> FreeDiskSpace::parseDfOutput(const QString& output) {
  QStringList lines = output.split(QLatin1Char('\n'));
  lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
  // The first line is the heading and the second describes the file system, so fewer than two hold
  // no answer.
  if (lines.size() < 2) return std::nullopt;
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList fields = lines[1].trimmed().split(blanks);
  // fields: source words..., size, used, available, capacity, mount point words...
  // The first capacity field with three counts before it (and a source before those) and a
  // mount point after it; a source holding blanks shifts it to the right.
  for (qsizetype capacity = 4; capacity + 1 < fields.size(); ++capacity) {
    // For "//nas/My Share 1000 400 600 40% /mnt" the source splits in two: field 4 is "600" and is
    // passed over, field 5 is "40%" with three counts before it, so 600 is the available count.
    if (!isCapacity(fields[capacity])) continue;
    if (!blockCount(fields[capacity - 3]) || !blockCount(fields[capacity - 2])) continue;
    const std::optional<qint64> available = blockCount(fields[capacity - 1]);
    if (!available) continue;
    // Counts are in units of 1024 bytes, so 600 becomes 614400; one whose product would overflow
    // gives nullopt.
    if (*available > std::numeric_limits<qint64>::max() / 1024) return std::nullopt;
    return *available * 1024;
  }
  return std::nullopt;
}

QCoro::Task<std::optional<qint64>> FreeDiskSpace::forPath(QString path, platform::ProcessRunner& runner) {
  QCoro::Task<std::optional<QString>> asking = runDf({QStringLiteral("-Pk")}, std::move(path), runner);
  const std::optional<QString> output = co_await asking;
  if (!output) co_return std::nullopt;
  co_return parseDfOutput(*output);
}

QCoro::Task<std::optional<qint64>> FreeDiskSpace::forPaths(QStringList paths, platform::ProcessRunner& runner) {
  std::optional<qint64> smallest;
  for (const QString& path : paths) {
    QCoro::Task<std::optional<qint64>> probing = forPath(path, runner);
    const std::optional<qint64> free = co_await probing;
    // A path without an answer is skipped, so the result is nullopt only when no path gave one, as
    // with an empty list.
    if (free && (!smallest || *free < *smallest)) smallest = free;
  }
  co_return smallest;
}

}  // namespace tovrin::app
