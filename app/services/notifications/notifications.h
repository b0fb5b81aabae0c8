// The application's notices on the desktop: "scan finished" when a scan ends while the
// application is in the background, and the repeating tidy-up reminder (weekly or monthly).
//
// The desktop's notification service shows notices but schedules nothing, so the pending
// reminder is a due time in the preferences (tidy_reminder_store.h): a timer shows it while
// the application runs, and `rearmFromSettings` (start-up and every resume) shows one that
// fell due while it was closed or asleep, once, before re-arming. Showing it moves the due
// time to the same weekday or day of the month at 10:00 (tidy_reminder_time.h).
//
// Each kind replaces its own earlier notice on the desktop. No member passes an error to its
// caller: failures are logged under the event names below and the call ends. When the first
// use finds no session bus, "notifications_init" is logged and nothing is shown or scheduled
// for the rest of the process.
//
// UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "l10n/app_localizations.h"
#include "services/notifications/notification_server.h"
#include "services/settings/settings_enumerations.h"

namespace tovrin::platform {
class Clock;
}

namespace tovrin::app {

class DiagnosticsLog;

class Notifications final : public QObject {
  Q_OBJECT

 public:
  // Tells whether the application is in front (active).
  using ActivityProbe = std::function<bool()>;

  // The process's notifications over the session bus, made on first use.
  static Notifications& instance();

  // Notifications through `server` (owned, reparented to this), with the time of `clock` and
  // the lines of `log` (neither owned; both outlive this).
  Notifications(std::unique_ptr<NotificationServer> server, const platform::Clock& clock, DiagnosticsLog& log,
                ActivityProbe applicationActive, QObject* parent = nullptr);

  // After a completed scan of `photoCount` photos: nothing while the application is active
  // (not even the permission check); else, when permitted, the "scan finished" notice in the
  // texts of `catalogue`; logs "scan_finished_notice".
  QCoro::Task<> scanFinished(qint64 photoCount, std::shared_ptr<const AppLocalizations> catalogue);

  // Whether notices can be shown: the service answers. Logs "notifications_permission" with
  // {"granted"}. False after a failed start or on a failing query (logged as an error).
  QCoro::Task<bool> requestPermission();

  // The permission as the settings screen reads it: true when the service answers, false when
  // no one serves it, nullopt after a failed start or when the query fails (that one logged
  // as "notifications_check" at level "warn").
  QCoro::Task<std::optional<bool>> permissionGranted();

  // Cancels the pending reminder and, unless `cadence` is off, makes the next one due at
  // `nextTidyReminder(now, cadence)`; logs "tidy_reminder_scheduled" with {"cadence"}, or the
  // error "tidy_reminder_schedule". The reminder's texts are taken from the current catalogue
  // when it is shown.
  QCoro::Task<> scheduleTidyReminder(TidyReminderCadence cadence);

  // Start-up and resume: shows a reminder that is due; then, at most once an hour (a re-arm
  // at most 3,599,999,999 µs after the last one is skipped), reschedules the reminder with the
  // cadence of the settings, unless it is off or there is no root navigator.
  QCoro::Task<> rearmFromSettings();

  // Shows the pending reminder when it is due, once, and moves it to its next time; then
  // sets the timer for what is pending. The timer calls it; so does `rearmFromSettings`.
  QCoro::Task<> showDueReminder();

 private:
  bool started();
  QCoro::Task<std::optional<NotificationServer::Presence>> queryPresence(const QString& failureEvent,
                                                                         const QString& level);
  QCoro::Task<> showTidyNotice();
  void armTimer(const std::optional<QDateTime>& due);
  void onActionInvoked(quint32 id, const QString& actionKey);

  QPointer<NotificationServer> server_;
  const platform::Clock& clock_;
  DiagnosticsLog& log_;
  ActivityProbe applicationActive_;
  std::optional<bool> started_;  // the memoised start: connected to the bus
  std::optional<QDateTime> lastRearm_;
  quint32 scanNoticeId_ = 0;  // the service's ids of the last notice of each kind
  quint32 tidyNoticeId_ = 0;
  QTimer reminderTimer_;
};

}  // namespace tovrin::app
