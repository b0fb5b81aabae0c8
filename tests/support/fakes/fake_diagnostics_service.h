// Diagnostics in memory: failures shown through friendlyError are recorded with their
// "where" and answered with the current catalogue's generic text; the log's size, clearing,
// saved and staged reports and the session's phases are fields and counters.
#pragma once

#include <QStringList>
#include <exception>
#include <vector>

#include "services/diagnostics/diagnostics_service.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::testing {

class FakeDiagnosticsService final : public app::DiagnosticsService {
 public:
  QString friendlyError(const QString& where, const std::exception& error) override {
    failures.append(where + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    return app::catalogueText(app::currentLocalizations().catalogue()->commonErrorGeneric());
  }

  qint64 logSizeBytes() const override { return logBytes; }
  QCoro::Task<bool> clearLog() override {
    ++clears;
    if (!clearDeletes) co_return false;
    logBytes = freshLogBytes;
    co_return true;
  }
  QString suggestedReportName() const override { return QStringLiteral("tovrin-diagnostics-20260615-1000.txt"); }
  QCoro::Task<QString> saveReport(QString path) override {
    if (saveFailure) std::rethrow_exception(saveFailure);
    savedReports.append(path);
    co_return path;
  }
  QCoro::Task<QString> stageReportForSharing() override {
    if (stageFailure) std::rethrow_exception(stageFailure);
    ++staged;
    co_return QStringLiteral("/tmp/share/") + suggestedReportName();
  }
  QCoro::Task<> clearStagedReport() override {
    staged = 0;
    co_return;
  }
  void setPhase(app::SessionPhase phase, std::optional<QString>) override { phases.push_back(phase); }
  std::optional<app::LogFields> previousUncleanRun() const override { return previousRun; }
  void forgetPreviousRun() override { previousRun.reset(); }

  QStringList failures;  // "where: what"
  qint64 logBytes = 48 * 1024;
  int clears = 0;
  bool clearDeletes = true;  // false: clearLog answers that a file could not be deleted
  qint64 freshLogBytes = 0;  // the size after a clear (a fresh session header)
  QStringList savedReports;
  std::exception_ptr saveFailure;   // saveReport throws it
  std::exception_ptr stageFailure;  // stageReportForSharing throws it
  int staged = 0;
  std::vector<app::SessionPhase> phases;
  std::optional<app::LogFields> previousRun;
};

}  // namespace tovrin::testing
