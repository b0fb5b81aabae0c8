/*
 * Works out due days on the local calendar and puts each at 10:00; the first monthly day is capped
 * at 28 so that later steps by month can keep it.
 */
#include "services/notifications/tidy_reminder_time.h"

namespace tovrin::app {

namespace {

constexpr int kWeekDays = 7;
constexpr int kMonthDays = 30;
constexpr int kLastMonthlyDay = 28;  // every month has it

QDateTime atTenInTheMorning(QDate day) { return QDateTime(day, QTime(10, 0), Qt::LocalTime); }

}  // namespace

QDateTime nextTidyReminder(const QDateTime& now, TidyReminderCadence cadence) {
  const bool weekly = cadence == TidyReminderCadence::weekly;
  const QDate later = now.toLocalTime().date().addDays(weekly ? kWeekDays : kMonthDays);
  if (weekly || later.day() <= kLastMonthlyDay) return atTenInTheMorning(later);
  // Asked on 31 December, 30 days later is 30 January, which becomes 28 January.
  return atTenInTheMorning(QDate(later.year(), later.month(), kLastMonthlyDay));
}

QDateTime followingTidyReminder(const QDateTime& due, TidyReminderCadence cadence) {
  const QDate day = due.toLocalTime().date();
  // addMonths shortens a day the next month lacks; up to 28 nothing is lost.
  return atTenInTheMorning(cadence == TidyReminderCadence::weekly ? day.addDays(kWeekDays) : day.addMonths(1));
}

}  // namespace tovrin::app
