/*
 * Spreads one reminder over two preference values, a time in milliseconds and a cadence name; the
 * writer fixes their types and the reader accepts only those, so the two functions must change
 * together.
 */
#include "services/notifications/tidy_reminder_store.h"

namespace tovrin::app {

namespace {

const QString kDueAtKey = QStringLiteral("tidy_reminder_due_at");
const QString kCadenceKey = QStringLiteral("tidy_reminder_due_cadence");

}  // namespace

std::optional<PendingTidyReminder> readPendingTidyReminder(const PreferencesStore& store) {
  const QVariant dueAt = store.value(kDueAtKey);
  const QVariant cadenceName = store.value(kCadenceKey);
  // The stored types are tested, not converted, because QVariant would also turn the text "12"
  // into a number.
  if (dueAt.typeId() != QMetaType::LongLong || cadenceName.typeId() != QMetaType::QString) return std::nullopt;
  const std::optional<TidyReminderCadence> cadence = enumerationFromName<TidyReminderCadence>(cadenceName.toString());
  if (!cadence || *cadence == TidyReminderCadence::off) return std::nullopt;
  return PendingTidyReminder{QDateTime::fromMSecsSinceEpoch(dueAt.toLongLong(), Qt::UTC), *cadence};
}

void writePendingTidyReminder(PreferencesStore& store, const PendingTidyReminder& reminder) {
  // The explicit qint64 gives the variant the LongLong type the read insists on.
  store.setValue(kDueAtKey, QVariant::fromValue<qint64>(reminder.due.toMSecsSinceEpoch()));
  store.setValue(kCadenceKey, enumerationName(reminder.cadence));
}

void clearPendingTidyReminder(PreferencesStore& store) {
  store.remove(kDueAtKey);
  store.remove(kCadenceKey);
}

}  // namespace tovrin::app
