/*
 * Lays out gathered facts as plain text: the header, then an earlier session's record if there is
 * one, then the logs. Each part appends to the same string through addLine, which supplies the
 * line ends, so the order of the calls is the order of the report. Reading a log file is a
 * separate step that runs beforehand and returns either the text or a reason, never both.
 */
#include "services/diagnostics/diagnostics_report.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <chrono>

#include "utils/utc_timestamp.h"

namespace tovrin::app {

namespace {

// Header values line up after labels padded to this width.
constexpr int kLabelWidth = 15;

// What the log lines hold: they are copied into the report untouched.
constexpr const char* kPrivacyNote[] = {
    "The log lines below appear exactly as they were logged. They may hold",
    "file and folder paths, file names and the text of error messages. No",
    "photo, thumbnail or other image content is included in this file.",
};

void addLine(QString& report, const QString& line) {
  report += line;
  report += QLatin1Char('\n');
}

void addFact(QString& report, const QString& label, const QString& value) {
  // The colon counts towards the width: "Commit:" has 7 characters and gets 8 spaces, "App
  // version:" has 12 and gets 3. A label too long for the width is not cut.
  addLine(report, (label + QLatin1Char(':')).leftJustified(kLabelWidth) + value);
}

void addHeader(QString& report, const DiagnosticsReportFacts& facts) {
  addLine(report, QStringLiteral("Tovrin diagnostics report"));
  addLine(report, QString(29, QLatin1Char('=')));
  // Milliseconds since the epoch name the same instant in any time zone, so the UTC text is right
  // even when generatedAt is in local time.
  const QString generated = utcTimestamp(UtcTime(std::chrono::milliseconds(facts.generatedAt.toMSecsSinceEpoch())));
  addFact(report, QStringLiteral("Generated"), generated + QStringLiteral(" (UTC)"));
  addFact(report, QStringLiteral("App version"),
          facts.appVersion + QStringLiteral(" (") + facts.buildNumber + QLatin1Char(')'));
  addFact(report, QStringLiteral("Commit"), facts.commit);
  addFact(report, QStringLiteral("Platform"), QStringLiteral("linux ") + facts.osVersion);
  addFact(report, QStringLiteral("Locale"), facts.localeName);
  addFact(report, QStringLiteral("Processors"), QString::number(facts.processors));
  addFact(report, QStringLiteral("Install id"), facts.installId);
  addFact(report, QStringLiteral("Session id"), facts.sessionId);
  addLine(report, QString());
  for (const char* line : kPrivacyNote) addLine(report, QString::fromLatin1(line));
  addLine(report, QString());
}

void addPreviousSession(QString& report, const QList<std::pair<QString, QString>>& entries) {
  addLine(report, QStringLiteral("-- Previous session ended unexpectedly ") + QString(24, QLatin1Char('-')));
  for (const auto& [key, value] : entries) addLine(report, key + QStringLiteral(": ") + value);
  addLine(report, QString());
}

void addLogs(QString& report, const QList<LogFileText>& logs) {
  // Without this case the report would simply stop after the header, leaving it unclear whether
  // logs were looked for.
  if (logs.isEmpty()) {
    addLine(report, QStringLiteral("-- Log ") + QString(55, QLatin1Char('-')));
    addLine(report, QStringLiteral("(no log entries recorded yet)"));
    return;
  }
  for (const LogFileText& log : logs) {
    addLine(report, QStringLiteral("-- Log: ") + log.name + QLatin1Char(' ') + QString(28, QLatin1Char('-')));
    if (log.content) {
      // addLine adds its own line end, so a log that already ends in one is followed by an extra
      // blank line.
      addLine(report, *log.content);
    } else {
      addLine(report, QStringLiteral("(could not be read: ") + log.failure + QLatin1Char(')'));
    }
    addLine(report, QString());
  }
}

}  // namespace

QString formatDiagnosticsReport(const DiagnosticsReportFacts& facts) {
  QString report;
  addHeader(report, facts);
  if (facts.previousSession) addPreviousSession(report, *facts.previousSession);
  addLogs(report, facts.logs);
  return report;
}

LogFileText readLogFileText(const QString& path) {
  // The name is filled in first, so a failed read still yields a section that says which file it
  // was.
  LogFileText text{QFileInfo(path).fileName(), std::nullopt, QString()};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    text.failure = file.errorString();
    return text;
  }
  const QByteArray bytes = file.readAll();
  // readAll returns whatever it got, so only the error state tells a broken read from a short or
  // empty file. An empty file is a success with empty content.
  if (file.error() != QFileDevice::NoError) {
    text.failure = file.errorString();
    return text;
  }
  // A byte-order mark stays: the report shows the file as it stands.
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString decoded = decoder.decode(bytes);
  // Known only after decoding. One bad sequence rejects the whole text, rather than letting
  // replacement characters pass for what was logged.
  if (decoder.hasError()) {
    text.failure = QStringLiteral("not valid UTF-8");
    return text;
  }
  text.content = std::move(decoded);
  return text;
}

QString diagnosticsFileName(const QDateTime& when) {
  // MM is the month and mm the minute, so 09:05 ends the name in "0905". The name uses local time
  // while the report's header uses UTC, so the two can differ by hours or a day.
  return QStringLiteral("tovrin-diagnostics-") + when.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmm")) +
         QStringLiteral(".txt");
}

}  // namespace tovrin::app
