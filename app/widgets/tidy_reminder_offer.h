// After a commit that freed a fair amount (and showed no share banner), a dialog offers a
// monthly tidy-up reminder: only while no reminder is on, at most twice, at least 14 days
// apart (TidyReminderOfferPolicy). The offer is counted in the preferences
// ("tidy_reminder_offers", "tidy_reminder_last_offered_ms") before the dialog appears;
// accepting ends the offers for good, asks for notification permission, stores the monthly
// cadence and arms the reminder (also when the screen has gone meanwhile, so that the stored
// cadence and the armed reminder agree; not once the services are gone). Logs "tidy_reminder_offer" {accepted, offer}.
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "services/app_services.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/settings/settings_enumerations.h"

namespace tovrin::app {

// The new cadence (monthly) when the user accepted, else none. Over `screen`; stops quietly
// after what it stored once `screen` is gone.
QCoro::Task<std::optional<TidyReminderCadence>> maybeOfferTidyReminder(
    QWidget* screen, AppServices& services, int64_t bytes, int64_t count,
    DiagnosticsLog& log = DiagnosticsLog::instance());

}  // namespace tovrin::app
