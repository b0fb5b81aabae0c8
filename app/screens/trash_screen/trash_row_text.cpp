#include "screens/trash_screen/trash_row_text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include "utils/format_date_time.h"

namespace tovrin::app {

QString formatTrashedAt(qint64 seconds, const l10n::Locale& locale, const QTimeZone& zone) {
  return formatDateTime(QDateTime::fromSecsSinceEpoch(seconds, zone), locale);
}

QString trashDriveName(const QString& path) {
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  const QStringList parts = path.split(separators, Qt::SkipEmptyParts);
  if (parts.isEmpty()) return path;
  const auto mountFolder = [&](qsizetype index) { return parts.size() > index ? parts[index] : parts.front(); };
  if (parts[0] == QLatin1String("media")) return mountFolder(2);
  if (parts[0] == QLatin1String("run") && parts.size() > 1 && parts[1] == QLatin1String("media")) return mountFolder(3);
  if (parts[0] == QLatin1String("mnt") || parts[0] == QLatin1String("Volumes")) return mountFolder(1);
  return parts.front();
}

bool restoreIsCompact(int labelWidth, int rowWidth) { return (labelWidth + 50) * 10 > rowWidth * 4; }

}  // namespace tovrin::app
