// The pending tidy-up reminder, kept in the preferences: the desktop's notification service
// schedules nothing itself, so the application remembers when the reminder is due and shows it
// then (notifications.h). At most one reminder is pending.
//
// Keys: "tidy_reminder_due_at" (milliseconds since the epoch, UTC) and
// "tidy_reminder_due_cadence" ("weekly" or "monthly").
#pragma once

#include <QDateTime>
#include <optional>

#include "services/settings/preferences_store.h"
#include "services/settings/settings_enumerations.h"

namespace tovrin::app {

struct PendingTidyReminder {
  QDateTime due;  // an instant
  TidyReminderCadence cadence = TidyReminderCadence::weekly;

  bool operator==(const PendingTidyReminder&) const = default;
};

// The pending reminder; nullopt when none is stored, or when either key is missing or holds
// something else (a cadence of "off" included). On the store's thread.
std::optional<PendingTidyReminder> readPendingTidyReminder(const PreferencesStore& store);
// Replaces the pending reminder.
void writePendingTidyReminder(PreferencesStore& store, const PendingTidyReminder& reminder);
// Removes the pending reminder, if any.
void clearPendingTidyReminder(PreferencesStore& store);

}  // namespace tovrin::app
