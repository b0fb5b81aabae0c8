/*
 * Turns one coroutine, runOnce, into a recurring job: start launches it at once and gives the
 * timer a callback that launches it again. Errors end inside the coroutine, so a failed run leaves
 * the timer ticking and the next run tries afresh.
 */
#include "startup/daily_trash_purge.h"

#include <exception>
#include <stdexcept>

#include "services/diagnostics/diagnostics_log.h"
#include "services/settings/app_settings.h"
#include "services/trash/trash_maintenance.h"
#include "utils/detached_task.h"

namespace tovrin::app {

DailyTrashPurge::DailyTrashPurge(TrashApi& trash, DiagnosticsLog& log, std::unique_ptr<RepeatingTimer> timer)
    : trash_(trash), log_(log), timer_(std::move(timer)) {}

void DailyTrashPurge::start() {
  startRun();
  timer_->start(kPeriod, [this] { startRun(); });
}

void DailyTrashPurge::startRun() { detach(runOnce()); }

QCoro::Task<> DailyTrashPurge::runOnce() {
  const QString event = QStringLiteral("trash_purge");
  try {
    QCoro::Task<AppSettings> loading = AppSettings::load();
    // Loaded anew in each run, so a setting changed between two ticks counts from the next run on.
    const AppSettings settings = co_await loading;
    QCoro::Task<qint64> purging = runTrashMaintenance(trash_, settings);
    co_await purging;
    log_.event(event, {{QStringLiteral("ok"), true}});
  } catch (const std::exception& error) {
    log_.error(event, error, {}, QStringLiteral("warn"));
  } catch (...) {
    log_.error(event, std::runtime_error("an error of an unknown type"), {}, QStringLiteral("warn"));
  }
}

}  // namespace tovrin::app
