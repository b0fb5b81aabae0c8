// When the tidy-up reminder is due: the first time after it is turned on, and each time after
// it fired. All at 10:00 local time.
#pragma once

#include <QDateTime>

#include "services/settings/settings_enumerations.h"

namespace tovrin::app {

// The first reminder after `now`: 7 calendar days later (weekly) or 30 (monthly, and any
// other cadence), on that day at 10:00:00 local time; a monthly day after the 28th becomes the
// 28th of that month. Days are counted on the local calendar, not as 86,400 s each, so a
// reminder set on Tuesday at 23:30 falls on the next Tuesday across a daylight-saving change
// too. The answer is in local time. Thread-safe.
QDateTime nextTidyReminder(const QDateTime& now, TidyReminderCadence cadence);

// The reminder after the one due at `due`: the same weekday a week later (weekly) or the same
// day of the next month (monthly), at 10:00 local time. Thread-safe.
QDateTime followingTidyReminder(const QDateTime& due, TidyReminderCadence cadence);

}  // namespace tovrin::app
