/*
 * Turns the current state of the log, the breadcrumb and the build into one report text, and puts
 * that text into a file. The calls nest: staging first clears the staging folder, then saves into
 * it, and saving first builds the text, then writes it. The sources are passed down by value as
 * plain pointers, so what they point at has to live until the outermost task ends. Write failures
 * leave as exceptions, while a log file that cannot be read only becomes a note inside the report.
 */
#include "services/diagnostics/diagnostics_bundle.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QThread>
#include <stdexcept>

#include "services/about/build_info.h"
#include "services/diagnostics/diagnostics_report.h"
#include "services/system/app_support_root.h"
#include "utils/code_points.h"
#include "utils/os_version.h"

namespace tovrin::app {

namespace {

// A value of the breadcrumb's record as the report shows it.
QString valueText(const QVariant& value) {
  // Tested first because a null value would otherwise come out as an empty string, which looks
  // like an empty text.
  if (value.isNull()) return QStringLiteral("null");
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return value.toString();
}

// The breadcrumb's order is kept. No earlier record stays nullopt, which makes the report leave
// the whole section out.
std::optional<QList<std::pair<QString, QString>>> previousSession(const SessionBreadcrumb& breadcrumb) {
  const std::optional<LogFields>& previous = breadcrumb.previous();
  if (!previous) return std::nullopt;
  QList<std::pair<QString, QString>> entries;
  for (const auto& [key, value] : *previous) entries.append({key, valueText(value)});
  return entries;
}

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

void makeFolder(const QString& folder) {
  if (!QDir().mkpath(folder)) fail(QStringLiteral("could not create the folder ") + folder);
}

// Writes `report` to `path` whole or not at all.
void writeReport(const QString& path, const QString& report) {
  // mkpath also succeeds when the folder is already there, so only a real failure throws.
  makeFolder(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  const QByteArray bytes = report.toUtf8();
  // The tests run left to right and stop at the first failure. Only commit puts the new content in
  // place of the target, so a failed open or a short write leaves an existing file as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    fail(QStringLiteral("could not write ") + path + QStringLiteral(": ") + file.errorString());
}

}  // namespace

QCoro::Task<QString> DiagnosticsBundle::build(DiagnosticsSources sources) {
  DiagnosticsReportFacts facts;
  facts.generatedAt = sources.clock->now();
  facts.appVersion = BuildInfo::version();
  facts.buildNumber = BuildInfo::buildNumber();
  facts.commit = BuildInfo::commit();
  facts.osVersion = osVersion();
  facts.localeName = QLocale::system().name();
  facts.processors = QThread::idealThreadCount();
  facts.installId = sources.log->installId();
  facts.sessionId = sources.log->sessionId();
  facts.previousSession = previousSession(*sources.breadcrumb);
  // The files come oldest first. One that cannot be read still adds an entry, holding its failure
  // text.
  for (const QString& file : sources.log->logFiles()) facts.logs.append(readLogFileText(file));
  QString report = formatDiagnosticsReport(facts);
  co_return report;
}

QString DiagnosticsBundle::suggestedFileName(const platform::Clock& clock) { return diagnosticsFileName(clock.now()); }

QCoro::Task<QString> DiagnosticsBundle::saveTo(QString path, DiagnosticsSources sources) {
  QCoro::Task<QString> building = build(sources);
  const QString report = co_await building;
  // The text was built before the event below is logged, so a report never holds its own
  // "diagnostics_saved" line. A throw here skips the event.
  writeReport(path, report);
  // "bytes" counts characters (code points), as the log counts its lines.
  sources.log->event(QStringLiteral("diagnostics_saved"), {{QStringLiteral("bytes"), codePointCount(report)}});
  co_return path;
}

QCoro::Task<QString> DiagnosticsBundle::stageForSharing(DiagnosticsSources sources) {
  // Clearing comes first because names differ by minute: reports staged at 14:05 and 14:06 would
  // otherwise lie side by side.
  QCoro::Task<> clearing = clearStaged(*sources.log);
  co_await clearing;
  const QString folder = stagingDirectory(*sources.log);
  makeFolder(folder);
  QCoro::Task<QString> saving = saveTo(folder + QLatin1Char('/') + suggestedFileName(*sources.clock), sources);
  QString path = co_await saving;
  co_return path;
}

QCoro::Task<> DiagnosticsBundle::clearStaged(const DiagnosticsLog& log) {
  // removeRecursively answers a failure with false and never throws: nothing to swallow.
  QDir(stagingDirectory(log)).removeRecursively();
  co_return;
}

QString DiagnosticsBundle::stagingDirectory(const DiagnosticsLog& log) {
  // The log's folder is known as soon as init has set its files, even if init fails later.
  const std::optional<QString> logFolder = log.directory();
  return (logFolder ? *logFolder : AppSupportRoot::platformFolder()) + QStringLiteral("/share");
}

}  // namespace tovrin::app
