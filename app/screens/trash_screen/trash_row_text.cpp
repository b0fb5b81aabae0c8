/*
 * Turns a trash entry's raw values into what its row and dialogs show, with pure functions that
 * share only one compiled separator pattern.
 */
#include "screens/trash_screen/trash_row_text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace tovrin::app {

namespace {

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

QString formatTrashedAt(qint64 seconds, const QTimeZone& zone) {
  const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds, zone);
  const QDate date = at.date();
  const QTime time = at.time();
  // The year takes %1 first; the four two-digit strings then fill %2 to %5 in one pass.
  return QStringLiteral("%1-%2-%3 %4:%5")
      .arg(date.year())
      .arg(twoDigits(date.month()), twoDigits(date.day()), twoDigits(time.hour()), twoDigits(time.minute()));
}

QString trashDriveName(const QString& path) {
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  const QStringList parts = path.split(separators, Qt::SkipEmptyParts);
  if (parts.isEmpty()) return path;
  // A path too short for its mount folder falls back to the first component: "/media/kim" has two
  // parts, so mountFolder(2) gives "media".
  const auto mountFolder = [&](qsizetype index) { return parts.size() > index ? parts[index] : parts.front(); };
  if (parts[0] == QLatin1String("media")) return mountFolder(2);
  if (parts[0] == QLatin1String("run") && parts.size() > 1 && parts[1] == QLatin1String("media")) return mountFolder(3);
  if (parts[0] == QLatin1String("mnt") || parts[0] == QLatin1String("Volumes")) return mountFolder(1);
  return parts.front();
}

// Both sides are scaled by ten to stay in integers: in a row of 400 a label of 110 gives 1600
// against 1600 and keeps its text, one of 111 gives 1610 and is compact.
bool restoreIsCompact(int labelWidth, int rowWidth) { return (labelWidth + 50) * 10 > rowWidth * 4; }

}  // namespace tovrin::app
