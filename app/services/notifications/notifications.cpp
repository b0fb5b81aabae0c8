/*
 * Shows two kinds of desktop notice and keeps the reminder going with a due time in the
 * preferences and a single-shot timer. scheduleTidyReminder stores the due time and arms the
 * timer; a timeout runs showDueReminder, which moves a due reminder on in the store, arms the
 * timer again and then shows the notice. rearmFromSettings makes that same check before it
 * schedules afresh. A scan notice goes to the server directly, after a permission query.
 */
#include "services/notifications/notifications.h"

#include <QGuiApplication>
#include <algorithm>
#include <chrono>

#include "platform/clock.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/notifications/dbus_notification_server.h"
#include "services/notifications/tidy_reminder_store.h"
#include "services/notifications/tidy_reminder_time.h"
#include "services/settings/app_settings.h"
#include "services/settings/preferences.h"
#include "services/system/root_navigation.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"

namespace tovrin::app {

namespace {

using namespace std::chrono_literals;

// A re-arm this soon after the last one is skipped: 3,599,999,999 µs, whole milliseconds here.
constexpr qint64 kRearmSkipMs = 3'599'999;
// The timer wakes at least this often, so a changed clock or a sleep does not leave the
// reminder waiting far beyond its time.
constexpr std::chrono::milliseconds kLongestReminderWait = 1h;
const QString kDefaultAction = QStringLiteral("default");

// The pending reminder after looking at `now`, and whether it fell due.
struct DueCheck {
  std::optional<PendingTidyReminder> pending;
  bool fell = false;
};

// Moves a reminder that is due at `now` to its first time after `now` (several missed times
// give one notice), in the store.
DueCheck takeDueReminder(PreferencesStore& store, const QDateTime& now) {
  DueCheck check{readPendingTidyReminder(store)};
  // A due time equal to `now` counts as due.
  if (!check.pending || check.pending->due > now) return check;
  check.fell = true;
  do {
    // For example, a weekly reminder due on 1 June and looked at on 17 June steps to 8, 15 and 22
    // June and stops there, having fallen due once. The following time must be later than the one
    // passed in, or the loop would not end.
    check.pending->due = followingTidyReminder(check.pending->due, check.pending->cadence).toUTC();
  } while (check.pending->due <= now);
  // Stored before the notice is shown, so a notice that then fails is not tried again for this due
  // time.
  writePendingTidyReminder(store, *check.pending);
  return check;
}

}  // namespace

Notifications& Notifications::instance() {
  static auto* notifications = new Notifications(
      std::make_unique<DBusNotificationServer>(), platform::Clock::system(), DiagnosticsLog::instance(),
      [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });
  return *notifications;
}

Notifications::Notifications(std::unique_ptr<NotificationServer> server, const platform::Clock& clock,
                             DiagnosticsLog& log, ActivityProbe applicationActive, QObject* parent)
    : QObject(parent),
      server_(server.release()),
      clock_(clock),
      log_(log),
      applicationActive_(std::move(applicationActive)) {
  // Ownership passes from the unique_ptr to the QObject tree; server_ itself only observes.
  server_->setParent(this);
  connect(server_, &NotificationServer::actionInvoked, this, &Notifications::onActionInvoked);
  reminderTimer_.setParent(this);
  reminderTimer_.setObjectName(QStringLiteral("tidyReminderTimer"));
  reminderTimer_.setSingleShot(true);
  // The task is dropped on purpose: a QCoro task starts at once and runs on without its owner.
  connect(&reminderTimer_, &QTimer::timeout, this, [this] { showDueReminder(); });
}

bool Notifications::started() {
  // A failed connection is remembered as false, which differs from the empty value of "not tried
  // yet", so the error is logged once and the bus is not asked again.
  if (!started_) {
    started_ = server_->connectToService();
    if (!*started_) log_.error(QStringLiteral("notifications_init"), NotificationServerError("no session bus"));
  }
  return *started_;
}

QCoro::Task<std::optional<NotificationServer::Presence>> Notifications::queryPresence(const QString& failureEvent,
                                                                                      const QString& level) {
  try {
    QCoro::Task<NotificationServer::Presence> asking = server_->presence();
    co_return co_await asking;
  } catch (const std::exception& error) {
    log_.error(failureEvent, error, {}, level);
    // An empty result means that the question failed, which callers must keep apart from the
    // answer `absent`.
    co_return std::nullopt;
  }
}

QCoro::Task<bool> Notifications::requestPermission() {
  if (!started()) co_return false;
  const QString event = QStringLiteral("notifications_permission");
  QCoro::Task<std::optional<NotificationServer::Presence>> asking = queryPresence(event, QStringLiteral("error"));
  const std::optional<NotificationServer::Presence> presence = co_await asking;
  if (!presence) co_return false;
  const bool granted = *presence == NotificationServer::Presence::present;
  log_.event(event, {{QStringLiteral("granted"), granted}});
  co_return granted;
}

QCoro::Task<std::optional<bool>> Notifications::permissionGranted() {
  if (!started()) co_return std::nullopt;
  QCoro::Task<std::optional<NotificationServer::Presence>> asking =
      queryPresence(QStringLiteral("notifications_check"), QStringLiteral("warn"));
  const std::optional<NotificationServer::Presence> presence = co_await asking;
  if (!presence) co_return std::nullopt;
  co_return *presence == NotificationServer::Presence::present;
}

QCoro::Task<> Notifications::scanFinished(qint64 photoCount, std::shared_ptr<const AppLocalizations> catalogue) {
  if (applicationActive_()) co_return;
  QPointer<Notifications> self(this);
  QCoro::Task<bool> asking = requestPermission();
  const bool granted = co_await asking;
  // `self` turns null when this object is destroyed during the wait, so it is tested before
  // started() reads a member.
  if (!self || !granted || !started()) co_return;
  const QString event = QStringLiteral("scan_finished_notice");
  try {
    // The first notice carries id 0 and replaces nothing; if the service answers 7, the next one
    // carries 7 and takes its place.
    Notice notice{scanNoticeId_,
                  catalogueText(catalogue->notificationScanFinishedTitle()),
                  catalogueText(catalogue->notificationScanFinishedBody(photoCount)),
                  {},
                  {}};
    QCoro::Task<quint32> showing = server_->show(std::move(notice));
    const quint32 id = co_await showing;
    if (!self) co_return;
    scanNoticeId_ = id;
    log_.event(event);
  } catch (const std::exception& error) {
    if (self) log_.error(event, error);
  }
}

QCoro::Task<> Notifications::scheduleTidyReminder(TidyReminderCadence cadence) {
  if (!started()) co_return;
  const LogFields fields{{QStringLiteral("cadence"), enumerationName(cadence)}};
  // Stopped before the store changes, so the old reminder's timeout cannot start a check
  // meanwhile. With the cadence off, this is also what ends the timer.
  reminderTimer_.stop();
  std::optional<PendingTidyReminder> next;
  if (cadence != TidyReminderCadence::off) {
    next = PendingTidyReminder{nextTidyReminder(clock_.now(), cadence).toUTC(), cadence};
  }
  QPointer<Notifications> self(this);
  try {
    // The callback holds its own copy of `next`; when that is empty, it just clears the stored
    // reminder.
    QCoro::Task<> storing = Preferences::batch([next](PreferencesStore& store) {
      clearPendingTidyReminder(store);
      if (next) writePendingTidyReminder(store, *next);
    });
    co_await storing;
    // With the cadence off the work ends here, without a log line.
    if (!self || !next) co_return;
    armTimer(next->due);
    log_.event(QStringLiteral("tidy_reminder_scheduled"), fields);
  } catch (const std::exception& error) {
    if (self) log_.error(QStringLiteral("tidy_reminder_schedule"), error, fields);
  }
}

QCoro::Task<> Notifications::rearmFromSettings() {
  QPointer<Notifications> self(this);
  // Must come before scheduling, which clears the stored reminder: one missed while the
  // application was closed would otherwise vanish without a notice.
  QCoro::Task<> showing = showDueReminder();
  co_await showing;
  if (!self) co_return;
  const QDateTime now = clock_.now();
  // After a re-arm at 09:00:00.000, a resume at 09:59:59.999 is skipped and one at 10:00:00.000
  // goes on.
  if (lastRearm_ && lastRearm_->msecsTo(now) <= kRearmSkipMs) co_return;
  // Set before the settings are loaded, so a second resume during the wait is skipped, and a
  // failed load also counts as this hour's re-arm.
  lastRearm_ = now;
  std::optional<AppSettings> settings;
  try {
    QCoro::Task<AppSettings> loading = AppSettings::load();
    settings = co_await loading;
  } catch (const std::exception& error) {
    if (self) log_.error(QStringLiteral("tidy_reminder_rearm"), error);
    co_return;
  }
  if (!self || settings->tidyReminder == TidyReminderCadence::off) co_return;
  if (!rootNavigation().hasNavigator()) co_return;
  QCoro::Task<> scheduling = scheduleTidyReminder(settings->tidyReminder);
  co_await scheduling;
}

QCoro::Task<> Notifications::showDueReminder() {
  if (!started()) co_return;
  QPointer<Notifications> self(this);
  const QDateTime now = clock_.now();
  try {
    QCoro::Task<DueCheck> checking =
        Preferences::batch([now](PreferencesStore& store) { return takeDueReminder(store, now); });
    const DueCheck check = co_await checking;
    if (!self) co_return;
    // Runs even when nothing fell due, because the single-shot timer may have woken early just to
    // look at the clock. Arming before showing keeps the reminder going if the notice fails.
    armTimer(check.pending ? std::optional(check.pending->due) : std::nullopt);
    if (!check.fell) co_return;
    QCoro::Task<> notifying = showTidyNotice();
    co_await notifying;
  } catch (const std::exception& error) {
    if (self) log_.error(QStringLiteral("tidy_reminder_notice"), error);
  }
}

QCoro::Task<> Notifications::showTidyNotice() {
  const auto catalogue = currentLocalizations().catalogue();
  Notice notice{tidyNoticeId_,
                catalogueText(catalogue->notificationTidyTitle()),
                catalogueText(catalogue->notificationTidyBody()),
                {kDefaultAction, QString()},
                {{QStringLiteral("suppress-sound"), true}}};
  QPointer<Notifications> self(this);
  // A failure is not caught here; it reaches the handler in showDueReminder, which logs it.
  QCoro::Task<quint32> showing = server_->show(std::move(notice));
  const quint32 id = co_await showing;
  if (self) tidyNoticeId_ = id;
}

void Notifications::armTimer(const std::optional<QDateTime>& due) {
  if (!due) {
    reminderTimer_.stop();
    return;
  }
  // A reminder due in 150 minutes is waited for in steps of 60, 60 and 30 minutes, with a fresh
  // look at the clock after each. A time already past gives 0, so the timer fires at once.
  const qint64 untilDue = std::clamp<qint64>(clock_.now().msecsTo(*due), 0, kLongestReminderWait.count());
  reminderTimer_.start(std::chrono::milliseconds(untilDue));
}

void Notifications::onActionInvoked(quint32 id, const QString& actionKey) {
  // tidyNoticeId_ is 0 until a reminder has been shown, so id 0 is refused before it could match.
  // Clicks on other notices, the scan notice among them, fail the id comparison.
  if (actionKey != kDefaultAction || id == 0 || id != tidyNoticeId_) return;
  rootNavigation().showFirstScreen();
}

}  // namespace tovrin::app
