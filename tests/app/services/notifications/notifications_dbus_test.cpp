// Notifications over a real session bus (ctest runs this program under dbus-run-session):
// against python3-dbusmock's notification service, without any service, and without a bus.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QThread>
#include <memory>

#include "l10n/lookup.h"
#include "platform/clock.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/notifications/dbus_notification_server.h"
#include "services/notifications/notifications.h"
#include "support/await_task.h"
#include "support/child_test_run.h"
#include "support/log_home.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// Drives Notifications through a DBusNotificationServer and checks what reaches the bus and the
// log. A mock test starts a python process, waits until it owns the notification name, lets
// Notifications act and then asks the mock which calls it received. The fixture initialises the
// log before it builds Notifications, so events have somewhere to go. Qt keeps one session bus
// connection per process, so the case without a bus runs in a child process whose environment
// gives no way to find one.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// One call the mock service received: the method and its arguments.
struct MockCall {
  QString method;
  QVariantList arguments;
};

// python3-dbusmock's notification service on the session bus, for the life of the object.
class NotificationServiceMock {
 public:
  // start() returns before python has taken the bus name, so waitUntilServing() has to succeed
  // before a test relies on the service. Python's errors go to the test's own stderr, where a
  // missing module shows up.
  NotificationServiceMock() {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(qEnvironmentVariable("TOVRIN_DBUSMOCK_PYTHON"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                    QStringLiteral("notification_daemon")});
  }
  ~NotificationServiceMock() {
    // Asks the process to end and kills it after 10 seconds. The destructor waits for the end
    // because the next case of a loop starts a new service that needs the same name.
    process_.terminate();
    if (!process_.waitForFinished(10'000)) {
      process_.kill();
      process_.waitForFinished();
    }
  }

  // Waits until the service owns its name (at most about 20 s, for slow machines).
  bool waitUntilServing() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // 400 attempts with a pause of 50 ms give the limit of 20 s.
    for (int attempt = 0; attempt < 400; ++attempt) {
      if (bus->isServiceRegistered(kService)) return true;
      if (process_.state() == QProcess::NotRunning) return false;
      QThread::msleep(50);
    }
    return false;
  }

  // Every call so far, in order.
  static QList<MockCall> calls() {
    // The call blocks until the mock answers. It goes to the bus name and not to process_, so the
    // method can be static.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("GetCalls")));
    QList<MockCall> calls;
    if (reply.type() != QDBusMessage::ReplyMessage) return calls;
    // Nested data arrives undecoded and must be read in exactly the order it was written: an array
    // of structures, each a time stamp, a method name and an array of arguments. A begin without
    // its matching end would leave the reader at the wrong level.
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
      MockCall call;
      quint64 stamp = 0;
      list.beginStructure();
      // The stamp is not used, but it must be read to get to the method name behind it.
      list >> stamp >> call.method;
      list.beginArray();
      while (!list.atEnd()) {
        // Arguments of different types share one array, so each comes wrapped in a variant.
        // Unwrapping it here lets the tests call toString() directly.
        QDBusVariant argument;
        list >> argument;
        call.arguments.append(argument.variant());
      }
      list.endArray();
      list.endStructure();
      calls.append(call);
    }
    list.endArray();
    return calls;
  }

 private:
  QProcess process_;
};

class SessionBusNotificationsTest : public testing::LogHomeTest {
 protected:
  std::unique_ptr<Notifications> makeNotifications(bool active = false) {
    awaitTask(log_.init());
    return std::make_unique<Notifications>(std::make_unique<DBusNotificationServer>(), platform::Clock::system(), log_,
                                           [active] { return active; });
  }
  // Leaves out the session start, the first event of the log, which is there again after a
  // clear().
  QStringList loggedEvents() const { return eventsIn(currentLog()).mid(1); }

  DiagnosticsLog log_;
  const std::shared_ptr<const AppLocalizations> english_ = lookupAppLocalizations({"en", "", ""});
};

// The tests that need a private session bus and the mock service.
class MockServiceNotificationsTest : public SessionBusNotificationsTest {
 protected:
  void SetUp() override {
    // A skip in SetUp() also keeps the test body from running, so no mock is started with an empty
    // program name.
    if (!qEnvironmentVariableIsSet("TOVRIN_DBUSMOCK_PYTHON")) {
      GTEST_SKIP() << "no session bus tools (dbus-run-session, python3-dbusmock): run through with_session_bus.sh";
    }
  }
};

TEST_F(MockServiceNotificationsTest, InTheBackgroundAScanShowsOneNoticeWithTheEnglishTexts) {
  // 1234 needs the plural and the thousands separator, 1 the singular.
  const struct {
    qint64 count;
    const char* body;
  } cases[] = {
      {1234, "1,234 photos scanned. Your results are ready to review."},
      {1, "1 photo scanned. Your results are ready to review."},
  };
  for (const auto& c : cases) {
    // A new service for each case starts with no recorded calls, so the count of one below belongs
    // to this case alone.
    NotificationServiceMock service;
    ASSERT_TRUE(service.waitUntilServing());
    const auto notifications = makeNotifications();
    // The log outlives the loop's rounds; without this the second case would also find the first
    // one's events.
    awaitTask(log_.clear());
    awaitTask(notifications->scanFinished(c.count, english_));
    QList<MockCall> notices = NotificationServiceMock::calls();
    // The mock records other methods too, such as questions about the service, and these do not
    // count as notices.
    notices.removeIf([](const MockCall& call) { return call.method != QLatin1String("Notify"); });
    ASSERT_EQ(notices.size(), 1) << c.count;
    const QVariantList& arguments = notices[0].arguments;
    // Notify takes eight arguments. Index 0 is the application's name, 3 the title and 4 the body;
    // the assertion guards the indexing below.
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments[0].toString(), QLatin1String("Tovrin"));
    EXPECT_EQ(arguments[3].toString(), QLatin1String("Scan finished"));
    EXPECT_EQ(arguments[4].toString(), QString::fromUtf8(c.body));
    EXPECT_EQ(loggedEvents(), (QStringList{"notifications_permission", "scan_finished_notice"}));
  }
}

TEST_F(MockServiceNotificationsTest, InFrontAScanMakesNoCallAtAll) {
  NotificationServiceMock service;
  ASSERT_TRUE(service.waitUntilServing());
  const auto notifications = makeNotifications(/*active=*/true);
  awaitTask(notifications->scanFinished(1234, english_));
  EXPECT_TRUE(NotificationServiceMock::calls().isEmpty());
}

TEST_F(MockServiceNotificationsTest, WithoutTheServiceThePermissionIsFalse) {
  const auto notifications = makeNotifications();
  EXPECT_EQ(awaitTask(notifications->permissionGranted()), false);
  EXPECT_FALSE(awaitTask(notifications->requestPermission()));
  awaitTask(notifications->scanFinished(3, english_));
  // Three calls leave two events: the plain check logs nothing when the service is absent, while
  // the request and the finished scan log one each. No notice event follows, since the scan stops
  // at the refused permission.
  EXPECT_EQ(loggedEvents(), (QStringList{"notifications_permission", "notifications_permission"}));
}

// Runs in a child without a session bus (see the test below).
TEST_F(SessionBusNotificationsTest, WithoutABusThePermissionIsNoneAndTheStartIsLoggedOnce) {
  if (!testing::isTestChild()) GTEST_SKIP() << "runs in a child without a session bus";
  // Confirms that the parent really removed the address; with a bus present the checks below would
  // test something else.
  ASSERT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
  const auto notifications = makeNotifications();
  EXPECT_EQ(awaitTask(notifications->permissionGranted()), std::nullopt);
  awaitTask(notifications->scanFinished(3, english_));
  awaitTask(notifications->scheduleTidyReminder(TidyReminderCadence::weekly));
  EXPECT_EQ(awaitTask(notifications->permissionGranted()), std::nullopt);
  // Four calls need the bus, yet the failed start is logged by the first and not repeated.
  EXPECT_EQ(loggedEvents(), QStringList{"notifications_init"});
}

TEST_F(SessionBusNotificationsTest, WithoutABusRunsInAChild) {
  if (testing::isTestChild()) GTEST_SKIP();
  // A null value removes the variable in the child. Removing the address alone is not enough,
  // since a bus can also be found through the runtime directory or the X display.
  const testing::ChildTestRun run =
      testing::runTestsInChild(QStringLiteral("SessionBusNotificationsTest.WithoutABusThePermission*"),
                               {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), std::nullopt},
                                {QStringLiteral("DISPLAY"), std::nullopt},
                                {QStringLiteral("XDG_RUNTIME_DIR"), std::nullopt}});
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

}  // namespace
}  // namespace tovrin::app
