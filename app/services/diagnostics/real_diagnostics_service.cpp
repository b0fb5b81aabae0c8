/*
 * Implements the DiagnosticsService interface by forwarding to the diagnostics log, the report
 * bundle, the session breadcrumb and the free friendlyError function. The class has no fields of
 * its own, so all objects made by the factory share the same process-wide log and breadcrumb.
 */
#include "services/diagnostics/diagnostics_bundle.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/diagnostics/friendly_error.h"
#include "services/diagnostics/session_breadcrumb.h"
#include "services/real_services.h"

namespace tovrin::app {
namespace {

class RealDiagnosticsService final : public DiagnosticsService {
 public:
  QString friendlyError(const QString& where, const std::exception& error) override {
    // The namespace qualifier is required: the plain name would find this member and call itself
    // without end. The log argument is left to its default, the process-wide log.
    return app::friendlyError(where, error);
  }

  qint64 logSizeBytes() const override { return DiagnosticsLog::instance().currentSizeBytes(); }
  // The task is handed on without being awaited here, so the caller awaits the log's own task
  // directly.
  QCoro::Task<bool> clearLog() override { return DiagnosticsLog::instance().clear(); }
  QString suggestedReportName() const override { return DiagnosticsBundle::suggestedFileName(); }
  QCoro::Task<QString> saveReport(QString path) override { return DiagnosticsBundle::saveTo(std::move(path)); }
  QCoro::Task<QString> stageReportForSharing() override { return DiagnosticsBundle::stageForSharing(); }
  QCoro::Task<> clearStagedReport() override { return DiagnosticsBundle::clearStaged(); }

  void setPhase(SessionPhase phase, std::optional<QString> lastEvent) override {
    SessionBreadcrumb::instance().setPhase(phase, lastEvent);
  }

  std::optional<LogFields> previousUncleanRun() const override { return SessionBreadcrumb::instance().previous(); }
  void forgetPreviousRun() override { SessionBreadcrumb::instance().forgetPrevious(); }
};

}  // namespace

std::unique_ptr<DiagnosticsService> makeRealDiagnosticsService() { return std::make_unique<RealDiagnosticsService>(); }

}  // namespace tovrin::app
