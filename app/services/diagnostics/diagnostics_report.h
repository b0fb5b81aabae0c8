// The plain-text diagnostics report, made from values already gathered: no clock, no files,
// no log. DiagnosticsBundle gathers them and saves the text.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace tovrin::app {

// One log file's section of the report.
struct LogFileText {
  QString name;                    // the file's name, such as "tovrin.1.log"
  std::optional<QString> content;  // its whole text; nullopt when it could not be read
  QString failure;                 // why it could not be read, when content is nullopt

  bool operator==(const LogFileText&) const = default;
};

// Everything the report shows.
struct DiagnosticsReportFacts {
  QDateTime generatedAt;  // written in UTC, whatever its time spec
  QString appVersion = QStringLiteral("unknown");
  QString buildNumber = QStringLiteral("unknown");
  QString commit;
  QString osVersion;
  QString localeName;  // such as "en_US"
  int processors = 0;
  QString installId;
  QString sessionId;
  // The record of an earlier session that did not end cleanly: its entries in the file's
  // order, each value already as text. nullopt when there is none.
  std::optional<QList<std::pair<QString, QString>>> previousSession;
  // The log files in the log's order (the rotated file first); empty when there are none.
  QList<LogFileText> logs;
};

// The report: a header of facts, a note on what the log holds, the earlier session's record
// when there is one, then each log file's text as it stands. Every line ends in "\n".
// Thread-safe.
QString formatDiagnosticsReport(const DiagnosticsReportFacts& facts);

// Reads the log file at `path` whole. Its content when it is valid UTF-8; otherwise nullopt
// content and the reason ("not valid UTF-8", or the file system's error text). Never
// throws. Thread-safe.
LogFileText readLogFileText(const QString& path);

// "tovrin-diagnostics-YYYYMMDD-HHMM.txt" for the local date and time of `when`. Thread-safe.
QString diagnosticsFileName(const QDateTime& when);

}  // namespace tovrin::app
