// The tidy-up reminder: when it falls due (in Berlin, across both daylight-saving changes),
// and how Notifications schedules, re-arms, shows and answers it, with a clock set by hand and
// a notification service that records.
#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QTimeZone>
#include <memory>

#include "l10n/lookup.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/notifications/notifications.h"
#include "services/notifications/tidy_reminder_store.h"
#include "services/notifications/tidy_reminder_time.h"
#include "services/settings/app_settings.h"
#include "services/settings/preferences.h"
#include "shell/navigator_key.h"
#include "support/await_task.h"
#include "support/child_test_run.h"
#include "support/log_home.h"
#include "support/manual_clock.h"
#include "support/recording_notification_server.h"
#include "utils/app_locale.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// Checks the due time calculation on its own and then the way Notifications uses it. The first
// part compares local calendar times and runs in a child process, because the time zone has to be
// set before the program starts. The second part gives Notifications a recording server, a manual
// clock and a real preferences store, then reads the stored reminder, the timer, the shown notices
// and the log. Tests move the clock and call showDueReminder() or rearmFromSettings() themselves
// instead of waiting for the timer. The root navigator and the locale are shared by the whole
// process, so the fixture resets them at the end.
QDateTime local(int year, int month, int day, int hour, int minute = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

// Gives the weekday and the local hour, so a due time that slipped by an hour at a clock change
// reads as 09:00 or 11:00 in the failure text.
QString localText(const QDateTime& time) { return time.toLocalTime().toString(QStringLiteral("ddd yyyy-MM-dd HH:mm")); }

// Runs in Berlin only (see the test below); summer time there began on 29 March 2026 and ends
// on 25 October 2026.
TEST(TidyReminderTimeTest, DueTimesInBerlin) {
  if (!testing::isTestChild()) GTEST_SKIP() << "runs in a child in Berlin";
  // Stops here if the zone did not take effect; the expected times below would mean other instants
  // elsewhere.
  ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
  const auto weekly = TidyReminderCadence::weekly;
  const auto monthly = TidyReminderCadence::monthly;
  // Weekly adds 7 calendar days and monthly 30, at 10:00 local time, with the day limited to the
  // 28th. From 5 March, 30 days lead to 4 April; from 1 March they lead to the 31st, which becomes
  // 28 March; from 30 January they lead to 1 March. The times near midnight catch sums made in
  // hours: 168 hours after 24 March 23:30 is already 1 April, and 168 hours after 20 October 00:30
  // is still the 26th.
  const struct {
    const char* name;
    QDateTime now;
    TidyReminderCadence cadence;
    QDateTime expected;
  } next[] = {
      {"monthly from 5 March", local(2026, 3, 5, 12), monthly, local(2026, 4, 4, 10)},
      {"monthly from 1 March: the 31st clamped", local(2026, 3, 1, 8), monthly, local(2026, 3, 28, 10)},
      {"monthly from 30 January into March", local(2026, 1, 30, 9), monthly, local(2026, 3, 1, 10)},
      {"weekly from a Tuesday late evening", local(2026, 3, 10, 23, 30), weekly, local(2026, 3, 17, 10)},
      {"weekly across the start of summer time", local(2026, 3, 24, 23, 30), weekly, local(2026, 3, 31, 10)},
      {"weekly across the end of summer time", local(2026, 10, 20, 0, 30), weekly, local(2026, 10, 27, 10)},
      {"weekly early in the morning", local(2026, 3, 10, 0, 5), weekly, local(2026, 3, 17, 10)},
      {"off counts as monthly", local(2026, 3, 5, 12), TidyReminderCadence::off, local(2026, 4, 4, 10)},
  };
  for (const auto& c : next) {
    // The time goes in as UTC, so the function must find the local date itself: 00:05 on 10 March
    // in Berlin is still 9 March in UTC, and counting from there would give the 16th instead of
    // the 17th.
    const QDateTime due = nextTidyReminder(c.now.toUTC(), c.cadence);
    EXPECT_EQ(localText(due), localText(c.expected)) << c.name;
    // Compares the instants as well, since the text above leaves out seconds and the offset from
    // UTC.
    EXPECT_EQ(due.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch()) << c.name;
  }
  // The following reminder counts from the previous due time, and monthly means a calendar month
  // here: 28 March leads to 28 April, where 30 days would give the 27th. The limit at the 28th
  // keeps such a day present in each month.
  const struct {
    const char* name;
    QDateTime due;
    TidyReminderCadence cadence;
    QDateTime expected;
  } following[] = {
      {"the same weekday across the start of summer time", local(2026, 3, 24, 10), weekly, local(2026, 3, 31, 10)},
      {"the same day of the next month", local(2026, 3, 28, 10), monthly, local(2026, 4, 28, 10)},
      {"the same day into the next year", local(2026, 12, 28, 10), monthly, local(2027, 1, 28, 10)},
  };
  for (const auto& c : following) {
    EXPECT_EQ(localText(followingTidyReminder(c.due.toUTC(), c.cadence)), localText(c.expected)) << c.name;
  }
}

TEST(TidyReminderTimeTest, DueTimesInBerlinRunInAChild) {
  // Keeps a child from starting further children, should its filter ever match this test.
  if (testing::isTestChild()) GTEST_SKIP();
  const testing::ChildTestRun run = testing::runTestsInChild(QStringLiteral("TidyReminderTimeTest.DueTimesInBerlin"),
                                                             {{QStringLiteral("TZ"), QStringLiteral("Europe/Berlin")}});
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

// A Notifications over a recording service, a hand-set clock and a log of the test's own.
class NotificationsTest : public testing::LogHomeTest {
 protected:
  NotificationsTest() {
    appLocale().setValue(l10n::parseLocale("en"));  // the reminder's texts come from the current catalogue
    awaitTask(log_.init());
    auto server = std::make_unique<testing::RecordingNotificationServer>();
    // Notifications takes over the server in the next step, so the plain pointer has to be taken
    // before the move. It stays valid as long as notifications_ keeps the server.
    server_ = server.get();
    // The callback reads active_ at the moment it is called, so a test can switch between front
    // and background after construction.
    notifications_ = std::make_unique<Notifications>(std::move(server), clock_, log_, [this] { return active_; });
  }
  ~NotificationsTest() override {
    rootNavigatorKey().setNavigator(nullptr);
    appLocale().setValue(std::nullopt);
  }

  // Writes to the same settings that rearmFromSettings() reads; the other settings take their
  // default values.
  static void saveCadence(TidyReminderCadence cadence) {
    awaitTask(AppSettings().copyWith({.tidyReminder = cadence}).save());
  }
  // Reads the preferences store and not the object's memory, so the tests see what a later start
  // would find. Empty when no reminder is stored.
  static std::optional<PendingTidyReminder> pending() {
    return awaitTask(Preferences::batch([](PreferencesStore& store) { return readPendingTidyReminder(store); }));
  }
  static void storePending(const PendingTidyReminder& reminder) {
    awaitTask(Preferences::batch([reminder](PreferencesStore& store) { writePendingTidyReminder(store, reminder); }));
  }
  // Finds the timer by its object name, or gives nullptr when Notifications has no such child.
  QTimer* reminderTimer() const { return notifications_->findChild<QTimer*>(QStringLiteral("tidyReminderTimer")); }
  QStringList loggedEvents() const { return eventsIn(currentLog()).mid(1); }  // after session_start
  // A navigator with three routes, the third on top, set as the root navigator.
  std::unique_ptr<QStackedWidget> navigatorWithThreeRoutes() const {
    auto navigator = std::make_unique<QStackedWidget>();
    for (int i = 0; i < 3; ++i) navigator->addWidget(new QWidget);
    // A stacked widget stays on the first page added, so the top route has to be chosen
    // explicitly.
    navigator->setCurrentIndex(2);
    rootNavigatorKey().setNavigator(navigator.get());
    return navigator;
  }

  DiagnosticsLog log_;
  testing::ManualClock clock_{QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC)};
  testing::RecordingNotificationServer* server_ = nullptr;
  // In the background by default, since a finished scan gives no notice in front.
  bool active_ = false;
  // Declared last and therefore destroyed first, while the log, the clock and the flag it was
  // given still exist.
  std::unique_ptr<Notifications> notifications_;
};

TEST_F(NotificationsTest, SchedulingStoresTheNextDueTimeAndOffOnlyCancels) {
  awaitTask(notifications_->scheduleTidyReminder(TidyReminderCadence::weekly));
  const PendingTidyReminder weekly{nextTidyReminder(clock_.now(), TidyReminderCadence::weekly).toUTC(),
                                   TidyReminderCadence::weekly};
  EXPECT_EQ(pending(), weekly);
  ASSERT_NE(reminderTimer(), nullptr);
  EXPECT_TRUE(reminderTimer()->isActive());

  // Off removes the stored reminder and stops the timer, but adds no event: the one in the log
  // comes from the weekly call above.
  awaitTask(notifications_->scheduleTidyReminder(TidyReminderCadence::off));
  EXPECT_EQ(pending(), std::nullopt);
  EXPECT_FALSE(reminderTimer()->isActive());
  EXPECT_TRUE(server_->shown.isEmpty());
  EXPECT_EQ(loggedEvents(), QStringList{"tidy_reminder_scheduled"});
}

TEST_F(NotificationsTest, RearmWithTheCadenceOffNeitherSchedulesNorCancels) {
  const auto navigator = navigatorWithThreeRoutes();
  // Three days ahead, so the reminder is not due and cannot be shown or moved on. With the
  // navigator in place too, the cadence is the one reason left for doing nothing.
  const PendingTidyReminder kept{clock_.now().addDays(3), TidyReminderCadence::monthly};
  storePending(kept);
  saveCadence(TidyReminderCadence::off);
  awaitTask(notifications_->rearmFromSettings());
  EXPECT_EQ(pending(), kept);
  EXPECT_TRUE(loggedEvents().isEmpty()) << loggedEvents().join(u',').toStdString();
}

TEST_F(NotificationsTest, RearmAtMostOnceAnHourAndOnlyWithARootNavigator) {
  // The cadence changes between the re-arms, so the stored cadence tells which ones ran.
  const struct {
    const char* name;
    qint64 secondsLater;
    TidyReminderCadence cadence;
    bool withNavigator;
    TidyReminderCadence stored;
  } steps[] = {
      {"no navigator: nothing scheduled", 0, TidyReminderCadence::weekly, false, TidyReminderCadence::off},
      {"59 minutes after that attempt: skipped", 59 * 60, TidyReminderCadence::weekly, true, TidyReminderCadence::off},
      {"60 minutes after it: re-armed", 60, TidyReminderCadence::weekly, true, TidyReminderCadence::weekly},
      {"59 minutes later: skipped", 59 * 60, TidyReminderCadence::monthly, true, TidyReminderCadence::weekly},
      {"60 minutes later: re-armed", 60, TidyReminderCadence::monthly, true, TidyReminderCadence::monthly},
  };
  std::unique_ptr<QStackedWidget> navigator;
  for (const auto& step : steps) {
    clock_.advanceSeconds(step.secondsLater);
    saveCadence(step.cadence);
    // Created once and kept outside the loop, because the root navigator must stay alive through
    // the later steps.
    if (step.withNavigator && !navigator) navigator = navigatorWithThreeRoutes();
    awaitTask(notifications_->rearmFromSettings());
    const std::optional<PendingTidyReminder> stored = pending();
    EXPECT_EQ(stored ? stored->cadence : TidyReminderCadence::off, step.stored) << step.name;
    if (stored) {
      // Holds in a skipped step too: the due time depends on the local date, and the steps span
      // just two hours.
      EXPECT_EQ(stored->due, nextTidyReminder(clock_.now(), step.stored).toUTC()) << step.name;
    }
  }
  EXPECT_TRUE(server_->shown.isEmpty());
}

TEST_F(NotificationsTest, ADueTimeReachedWhileRunningShowsTheReminderOnce) {
  awaitTask(notifications_->scheduleTidyReminder(TidyReminderCadence::weekly));
  const QDateTime due = pending()->due;
  clock_.set(due.addSecs(-1));
  awaitTask(notifications_->showDueReminder());
  EXPECT_TRUE(server_->shown.isEmpty()) << "a second early";

  // Half a minute late still counts as due. The first call stores the next due time, so the second
  // finds nothing to show.
  clock_.set(due.addSecs(30));
  awaitTask(notifications_->showDueReminder());
  awaitTask(notifications_->showDueReminder());
  ASSERT_EQ(server_->shown.size(), 1);
  EXPECT_EQ(server_->shown[0].title, QLatin1String("Time for a tidy-up"));
  EXPECT_EQ(server_->shown[0].body, QLatin1String("Take a minute to check for new duplicates and similar photos."));
  // Actions are pairs of an id and a label, and "default" is the id sent for a click on the notice
  // itself.
  EXPECT_EQ(server_->shown[0].actions, (QStringList{"default", ""}));
  // The next time counts from the due time, not from the moment of showing, so the 30 seconds do
  // not add up. In Berlin 17 and 24 March both lie before the clock change, so seven days in UTC
  // keep the local hour.
  EXPECT_EQ(pending(), (PendingTidyReminder{due.addDays(7), TidyReminderCadence::weekly}));
  EXPECT_TRUE(reminderTimer()->isActive());
}

TEST_F(NotificationsTest, ADueTimePassedWhileClosedShowsOnceAtStartBeforeTheRearm) {
  const auto navigator = navigatorWithThreeRoutes();
  saveCadence(TidyReminderCadence::monthly);
  // Left by an earlier run, three months ago: several missed times give one notice.
  storePending({clock_.now().addDays(-90), TidyReminderCadence::monthly});
  // The missed reminder must be shown before the re-arm stores a new due time over it. The second
  // call falls within the same hour and changes nothing.
  awaitTask(notifications_->rearmFromSettings());
  awaitTask(notifications_->rearmFromSettings());
  EXPECT_EQ(server_->shown.size(), 1);
  // The new time counts from now: 10 March plus 30 days is 9 April. Monthly steps from the missed
  // 10 December would have led to the 10th of a month instead.
  EXPECT_EQ(pending(), (PendingTidyReminder{nextTidyReminder(clock_.now(), TidyReminderCadence::monthly).toUTC(),
                                            TidyReminderCadence::monthly}));
}

TEST_F(NotificationsTest, ClickingTheReminderPopsTheNavigatorAndTheScanNoticeDoesNothing) {
  const auto navigator = navigatorWithThreeRoutes();
  storePending({clock_.now().addSecs(-1), TidyReminderCadence::weekly});
  awaitTask(notifications_->showDueReminder());
  const std::shared_ptr<const AppLocalizations> english = lookupAppLocalizations({"en", "", ""});
  awaitTask(notifications_->scanFinished(3, english));
  ASSERT_EQ(server_->shown.size(), 2);
  // The recording server numbers its notices from 1 in the order shown: the reminder came first,
  // then the scan notice.
  const quint32 reminderId = 1;
  const quint32 scanId = 2;

  // The clicks that must change nothing come first, because the last one leaves a single route and
  // later clicks would have nothing left to pop.
  const struct {
    const char* name;
    quint32 id;
    const char* action;
    int routesAfter;
  } clicks[] = {
      {"the scan notice", scanId, "default", 3},
      {"another action of the reminder", reminderId, "settings", 3},
      {"the reminder", reminderId, "default", 1},
  };
  for (const auto& click : clicks) {
    server_->invoke(click.id, QString::fromLatin1(click.action));
    EXPECT_EQ(navigator->count(), click.routesAfter) << click.name;
  }
  EXPECT_EQ(navigator->currentIndex(), 0);
}

TEST_F(NotificationsTest, EachKindReplacesItsOwnEarlierNotice) {
  const std::shared_ptr<const AppLocalizations> english = lookupAppLocalizations({"en", "", ""});
  awaitTask(notifications_->scanFinished(1, english));
  storePending({clock_.now().addSecs(-1), TidyReminderCadence::weekly});
  awaitTask(notifications_->showDueReminder());
  awaitTask(notifications_->scanFinished(2, english));
  ASSERT_EQ(server_->shown.size(), 3);
  // A replaced id of 0 means a new notice. The reminder gets 0 although the scan notice is already
  // there, and the second scan notice names id 1, the first one's, and not the reminder's 2.
  EXPECT_EQ(server_->shown[0].replacesId, 0u);
  EXPECT_EQ(server_->shown[1].replacesId, 0u);
  EXPECT_EQ(server_->shown[2].replacesId, 1u);
}

TEST_F(NotificationsTest, WithoutABusNothingIsShownOrScheduledAndTheFailureIsLoggedOnce) {
  // Early enough although Notifications exists already: the connection is first tried by the scan
  // below, not in the constructor.
  server_->busAvailable = false;
  const std::shared_ptr<const AppLocalizations> english = lookupAppLocalizations({"en", "", ""});
  awaitTask(notifications_->scanFinished(5, english));
  awaitTask(notifications_->scheduleTidyReminder(TidyReminderCadence::weekly));
  EXPECT_EQ(awaitTask(notifications_->permissionGranted()), std::nullopt);
  EXPECT_FALSE(awaitTask(notifications_->requestPermission()));
  EXPECT_TRUE(server_->shown.isEmpty());
  EXPECT_EQ(pending(), std::nullopt);
  // One attempt serves all four calls; the failure is remembered, so it is neither retried nor
  // logged again.
  EXPECT_EQ(server_->connections, 1);
  EXPECT_EQ(loggedEvents(), QStringList{"notifications_init"});
}

TEST_F(NotificationsTest, PermissionAnswers) {
  using Presence = NotificationServer::Presence;
  // A failed query leaves the check without an answer, while a request has to be yes or no and
  // turns the same failure into false. The check logs an event when it fails and is silent
  // otherwise; the request logs one in each case.
  const struct {
    const char* name;
    std::optional<Presence> presence;
    std::optional<bool> granted;
    bool requested;
    QStringList events;
  } cases[] = {
      {"the service answers", Presence::present, true, true, {"notifications_permission"}},
      {"no service", Presence::absent, false, false, {"notifications_permission"}},
      {"the query fails", std::nullopt, std::nullopt, false, {"notifications_check", "notifications_permission"}},
  };
  for (const auto& c : cases) {
    awaitTask(log_.clear());
    server_->presenceAnswer = c.presence;
    EXPECT_EQ(awaitTask(notifications_->permissionGranted()), c.granted) << c.name;
    EXPECT_EQ(awaitTask(notifications_->requestPermission()), c.requested) << c.name;
    EXPECT_EQ(loggedEvents(), c.events) << c.name;
  }
  // The log was cleared before each case, so it holds the failing one: the session start at index
  // 0, the check at 1 and the request last.
  const QList<testing::Json> lines = jsonLines(currentLog());
  EXPECT_EQ(lines.back().value("lvl", ""), "error") << "a failing request";
  EXPECT_EQ(lines[1].value("lvl", ""), "warn") << "a failing check";
}

TEST_F(NotificationsTest, ScanFinishedOnlyInTheBackground) {
  const std::shared_ptr<const AppLocalizations> english = lookupAppLocalizations({"en", "", ""});
  active_ = true;
  awaitTask(notifications_->scanFinished(1234, english));
  // A scan finished in front stops before the service is asked, which the count of queries shows
  // and the empty list of notices alone would not.
  EXPECT_EQ(server_->presenceQueries, 0) << "not even the permission is asked";
  EXPECT_TRUE(server_->shown.isEmpty());

  active_ = false;
  server_->presenceAnswer = NotificationServer::Presence::absent;
  awaitTask(notifications_->scanFinished(1234, english));
  EXPECT_TRUE(server_->shown.isEmpty()) << "not permitted";

  server_->presenceAnswer = NotificationServer::Presence::present;
  server_->showFails = true;
  // The failure to show does not reach the caller; it ends as an error under the same event name
  // that a shown notice uses.
  awaitTask(notifications_->scanFinished(1234, english));
  EXPECT_EQ(loggedEvents().last(), QLatin1String("scan_finished_notice"));
  EXPECT_EQ(jsonLines(currentLog()).back().value("lvl", ""), "error");
}

}  // namespace
}  // namespace tovrin::app
