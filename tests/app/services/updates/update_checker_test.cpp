// The update checker against a loopback server started by each test: statuses, the request,
// failures, the charset of the body, and the badge and the hand-started check that follow it.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <memory>

#include "app/packages/ui_kit/shown_view.h"
#include "services/about/build_info.h"
#include "services/updates/release_version.h"
#include "services/updates/update_checker.h"
#include "support/await_task.h"
#include "support/loopback_http_server.h"
#include "widgets/update_badge.h"
#include "widgets/update_prompt.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::LoopbackHttpServer;
using testing::ScriptedResponse;

// Runs the update checker against scripted answers and compares the status it ends in, the changes
// it announces and the release it keeps. Checking pairs a server with a checker: a test scripts
// answers for this path, run() awaits one check, and `heard` gains two statuses from it,
// `checking` and then the outcome. A failed check also ends as upToDate, and lastCheckFailed()
// tells the two apart. HandCheck adds a shown view and follows the same check on to a snackbar or
// a dialog.
const QString kManifestPath = QStringLiteral("/app/updates/manifest.json");

// The record is filed under this machine's own platform key, so the checker under test looks it
// up. Both arguments go in as raw bytes: the record may be an object or null, and the name may be
// in another charset than UTF-8.
QByteArray manifestWith(const QByteArray& linuxRecord, const QByteArray& productName = "Tovrin") {
  return R"({"schemaVersion":1,"id":"tovrin","productName":")" + productName + R"(",")" +
         updatePlatformKey().toLatin1() + R"(":)" + linuxRecord + "}";
}

// With this content type and no charset named, the checker reads the body as UTF-8.
ScriptedResponse jsonAnswer(const QByteArray& body) {
  ScriptedResponse response{200, body};
  response.contentType = "application/json";
  return response;
}

// A checker of a running 1.2.0 (build 34) pointed at the test's server, its changes counted.
struct Checking {
  Checking() : checker(QStringLiteral("directDmg")) {
    checker.setBaseEndpoint(server.url().toString());
    checker.setBundleInfo({QStringLiteral("1.2.0"), QStringLiteral("34")});
    // The slot keeps `this`, so a Checking has to stay at the address where it was built. It reads
    // the status at the moment of each signal, which preserves the steps in between as well as the
    // last.
    QObject::connect(&checker, &UpdateChecker::changed, [this] { heard.append(checker.status()); });
  }
  // Failures do not come out as exceptions here; they show in the status that is read once the
  // task has finished.
  UpdateCheckStatus run() {
    awaitTask(checker.check());
    return checker.status();
  }

  // Declared before the checker and so destroyed after it, which keeps the server up for as long
  // as the checker exists.
  LoopbackHttpServer server;
  UpdateChecker checker;
  QList<UpdateCheckStatus> heard;
};

// Before a first check the release and the product name are absent, not empty texts. The text form
// of a status carries the type's name in front.
TEST(UpdateCheckerTest, StartsIdle) {
  UpdateChecker checker(QStringLiteral("other"));
  EXPECT_EQ(checker.status(), UpdateCheckStatus::idle);
  EXPECT_FALSE(checker.release().has_value());
  EXPECT_FALSE(checker.productName().has_value());
  EXPECT_EQ(toString(UpdateCheckStatus::updateAvailable), QStringLiteral("UpdateCheckStatus.updateAvailable"));
}

TEST(UpdateCheckerTest, RequestPathAndQueryInOrder) {
  Checking checking;
  // The base has a path of its own, and the manifest's path must be appended to it instead of
  // replacing it.
  checking.checker.setBaseEndpoint(checking.server.url().toString() + QStringLiteral("/base"));
  checking.run();
  ASSERT_EQ(checking.server.requests().size(), 1);
  const auto& request = checking.server.requests().first();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, QStringLiteral("/base/app/updates/manifest.json"));
  // Compared as one text, so the order p, v, b, c counts along with the values.
  EXPECT_EQ(request.query, QStringLiteral("p=%1&v=1.2.0&b=34&c=directDmg").arg(updatePlatformKey()));
}

// One scripted answer with the status a single check must end in; `name` just labels the case when
// it fails.
struct OutcomeCase {
  const char* name;
  ScriptedResponse response;
  UpdateCheckStatus status;
};

// x86_64 and i386 are shortened to x64 and x86, while arm64 and riscv64 pass through unchanged
// behind "linux-". Without an argument the key is the one for the machine the test runs on.
TEST(UpdateCheckerTest, PlatformKeyFollowsTheProcessorArchitecture) {
  const struct {
    const char* architecture;
    const char* key;
  } cases[] = {{"x86_64", "linux-x64"}, {"arm64", "linux-arm64"}, {"i386", "linux-x86"}, {"riscv64", "linux-riscv64"}};
  for (const auto& c : cases)
    EXPECT_EQ(updatePlatformKey(QString::fromLatin1(c.architecture)), c.key) << c.architecture;
#if defined(__x86_64__)
  EXPECT_EQ(updatePlatformKey(), QStringLiteral("linux-x64"));
#elif defined(__aarch64__)
  EXPECT_EQ(updatePlatformKey(), QStringLiteral("linux-arm64"));
#endif
}

TEST(UpdateCheckerTest, OutcomesOfOneCheck) {
  // The 404 and 500 bodies offer 9.0.0, so upToDate there shows that the status code outweighs the
  // body. Against the running 1.2.0, 1.2.0+7 is newer through its build part, 1.2.0-rc.1 comes
  // before it, and 1.3 lacks the third number and is no version. A field of the wrong type rejects
  // the manifest, and on linux-x64 the broken macos-x64 record does so although this platform's
  // record is good.
  const OutcomeCase cases[] = {
      {"404", {404, manifestWith(R"({"latest":"9.0.0"})")}, UpdateCheckStatus::upToDate},
      {"500", {500, manifestWith(R"({"latest":"9.0.0"})")}, UpdateCheckStatus::upToDate},
      {"newer", jsonAnswer(manifestWith(R"({"latest":"9.0.0"})")), UpdateCheckStatus::updateAvailable},
      {"same", jsonAnswer(manifestWith(R"({"latest":"1.2.0"})")), UpdateCheckStatus::upToDate},
      {"build part", jsonAnswer(manifestWith(R"({"latest":"1.2.0+7"})")), UpdateCheckStatus::updateAvailable},
      {"pre-release", jsonAnswer(manifestWith(R"({"latest":"1.2.0-rc.1"})")), UpdateCheckStatus::upToDate},
      {"two-part", jsonAnswer(manifestWith(R"({"latest":"1.3"})")), UpdateCheckStatus::upToDate},
      {"null record", jsonAnswer(manifestWith("null")), UpdateCheckStatus::upToDate},
      {"no record", jsonAnswer(R"({"schemaVersion":1,"id":"t","productName":"T"})"), UpdateCheckStatus::upToDate},
      {"schemaVersion as text",
       jsonAnswer(R"({"schemaVersion":"1","id":"t","productName":"T","linux-x64":{"latest":"9.0.0"}})"),
       UpdateCheckStatus::upToDate},
      {"build as text", jsonAnswer(manifestWith(R"({"latest":"9.0.0","build":"7"})")), UpdateCheckStatus::upToDate},
      {"another platform broken",
       jsonAnswer(R"({"schemaVersion":1,"id":"t","productName":"T","linux-x64":{"latest":"9.0.0"},"macos-x64":{}})"),
       UpdateCheckStatus::upToDate},
      {"no JSON", jsonAnswer("<html>"), UpdateCheckStatus::upToDate},
      {"silent", ScriptedResponse::never(), UpdateCheckStatus::upToDate},
  };
  for (const auto& c : cases) {
    // A new server and checker for each case, so that statuses heard in one do not count in the
    // next.
    Checking checking;
    // The silent case ends through this limit alone, so a short one keeps the test quick.
    checking.checker.setRequestLimit(std::chrono::milliseconds(300));
    checking.server.answer(kManifestPath, c.response);
    EXPECT_EQ(checking.run(), c.status) << c.name;
    EXPECT_EQ(checking.heard, (QList<UpdateCheckStatus>{UpdateCheckStatus::checking, c.status})) << c.name;
    // A release is kept just when it is newer, so an older or equal one in a valid manifest leaves
    // nothing behind.
    EXPECT_EQ(checking.checker.release().has_value(), c.status == UpdateCheckStatus::updateAvailable) << c.name;
  }
}

// A valid manifest offering 9.0.0, padded with trailing blanks to `length` bytes.
QByteArray manifestOfLength(qint64 length) {
  QByteArray body = manifestWith(R"({"latest":"9.0.0"})");
  // Blanks after the closing brace are valid JSON, so the cases differ in length and nothing else.
  // `length` must be at least that of the unpadded body.
  body.append(QByteArray(length - body.size(), ' '));
  return body;
}

// The body is read up to kMaxManifestBytes; a longer one is cut off and fails the check
// however valid it is, so that no answer can grow the application's memory without bound.
TEST(UpdateCheckerTest, BodyLongerThanTheCapFailsTheCheck) {
  // The cap itself is still accepted. One byte over, the cut removes a single blank and what
  // remains is a complete manifest offering 9.0.0, so the checker has to notice the cut itself and
  // cannot count on the JSON being broken.
  const OutcomeCase cases[] = {
      {"at the cap", jsonAnswer(manifestOfLength(kMaxManifestBytes)), UpdateCheckStatus::updateAvailable},
      {"one byte over", jsonAnswer(manifestOfLength(kMaxManifestBytes + 1)), UpdateCheckStatus::upToDate},
      {"far over", jsonAnswer(manifestOfLength(4 * kMaxManifestBytes)), UpdateCheckStatus::upToDate},
  };
  for (const auto& c : cases) {
    Checking checking;
    checking.server.answer(kManifestPath, c.response);
    EXPECT_EQ(checking.run(), c.status) << c.name;
    EXPECT_EQ(checking.checker.release().has_value(), c.status == UpdateCheckStatus::updateAvailable) << c.name;
  }
}

TEST(UpdateCheckerTest, FailuresWithoutAServer) {
  // One address refuses the connection and the other three are unfit as endpoints, yet each check
  // must finish normally and announce the same two changes.
  const QString endpoints[] = {
      LoopbackHttpServer::refusingUrl().toString(),  // connection refused
      QStringLiteral("http://example.org"),          // plain http off this machine
      QStringLiteral("ftp://127.0.0.1"),
      QStringLiteral("not an address"),
  };
  for (const QString& endpoint : endpoints) {
    Checking checking;
    checking.checker.setBaseEndpoint(endpoint);
    EXPECT_EQ(checking.run(), UpdateCheckStatus::upToDate) << endpoint.toStdString();
    EXPECT_EQ(checking.heard, (QList<UpdateCheckStatus>{UpdateCheckStatus::checking, UpdateCheckStatus::upToDate}));
    // The constructor had pointed the checker at this server, so a request here would mean the
    // replaced address was still in use.
    EXPECT_TRUE(checking.server.requests().isEmpty());
  }
}

TEST(UpdateCheckerTest, ProductNameReplacedByEachManifestAndKeptAcrossFailures) {
  Checking checking;
  // The answers are used up in this order, one for each run() below.
  checking.server.answerNext(kManifestPath,
                             {jsonAnswer(manifestWith(R"({"latest":"9.0.0","url":"https://example.org/a"})", "Tovrin")),
                              {500},
                              jsonAnswer("{broken"),
                              jsonAnswer(manifestWith("null", "Tovrin Studio"))});
  EXPECT_EQ(checking.run(), UpdateCheckStatus::updateAvailable);
  EXPECT_EQ(checking.checker.productName(), QStringLiteral("Tovrin"));
  EXPECT_EQ(checking.checker.release()->url, QStringLiteral("https://example.org/a"));
  // The 500 takes the release away but leaves the name learned from the manifest before it.
  EXPECT_EQ(checking.run(), UpdateCheckStatus::upToDate);
  EXPECT_EQ(checking.checker.productName(), QStringLiteral("Tovrin"));
  EXPECT_FALSE(checking.checker.release().has_value());
  // Broken JSON behaves like the 500: the name stays.
  EXPECT_EQ(checking.run(), UpdateCheckStatus::upToDate);
  EXPECT_EQ(checking.checker.productName(), QStringLiteral("Tovrin"));
  // A manifest with a null record offers nothing but is valid, so its name replaces the old one.
  EXPECT_EQ(checking.run(), UpdateCheckStatus::upToDate);
  EXPECT_EQ(checking.checker.productName(), QStringLiteral("Tovrin Studio"));
  // Four checks with two changes each.
  EXPECT_EQ(checking.heard.size(), 8);
}

TEST(UpdateCheckerTest, LastCheckToFinishSetsTheStatus) {
  Checking checking;
  // Answers go out in the order in which requests arrive: the first check gets the held 9.0.0, the
  // second the 404. Without the wait between the two checks, the requests could arrive the other
  // way round.
  checking.server.answerNext(kManifestPath,
                             {ScriptedResponse::heldBack(jsonAnswer(manifestWith(R"({"latest":"9.0.0"})"))), {404}});
  auto first = checking.checker.check();
  // The second check starts only once the first request has reached the server.
  while (checking.server.requests().isEmpty()) QTest::qWait(5);
  auto second = checking.checker.check();
  awaitTask(std::move(second));
  // The check started later has finished first, and its result stands for now.
  EXPECT_EQ(checking.checker.status(), UpdateCheckStatus::upToDate);
  checking.server.releaseHeld();
  awaitTask(std::move(first));
  // The older check finishes last and overwrites the newer one's result: the order of finishing
  // decides, not the order of starting.
  EXPECT_EQ(checking.checker.status(), UpdateCheckStatus::updateAvailable);
  // Two changes for each check, so the second `checking` is announced even though the status
  // already was `checking`.
  EXPECT_EQ(checking.heard.size(), 4);
}

struct ResponseCharsetCase {
  const char* contentType;
  QByteArray productName;  // as sent
  QString expected;        // as read
};

TEST(UpdateCheckerTest, BodyCharsetFollowsContentType) {
  const QByteArray utf8 = QStringLiteral("Tövrin").toUtf8();
  // The ö is the probe: two bytes in UTF-8, one in Latin-1. JSON without a charset is read as
  // UTF-8, while an unknown charset or text/plain falls back to Latin-1, where the two UTF-8 bytes
  // become two characters. The expected values for those cases are therefore the garbled form.
  const ResponseCharsetCase cases[] = {
      {"application/json", utf8, QStringLiteral("Tövrin")},
      {"application/json; charset=utf-8", utf8, QStringLiteral("Tövrin")},
      {"application/json; charset=iso-8859-1", QStringLiteral("Tövrin").toLatin1(), QStringLiteral("Tövrin")},
      {"application/json; charset=x-not-a-charset", utf8, QString::fromLatin1(utf8)},
      {"text/plain", utf8, QString::fromLatin1(utf8)},
  };
  for (const auto& c : cases) {
    Checking checking;
    // The null record keeps the release out of the matter, as the name is read from the manifest
    // even so.
    ScriptedResponse response{200, manifestWith("null", c.productName)};
    response.contentType = c.contentType;
    checking.server.answer(kManifestPath, response);
    checking.run();
    EXPECT_EQ(checking.checker.productName(), c.expected) << c.contentType;
  }
}

TEST(UpdateCheckerTest, RunningVersionHasTheStrictForm) {
  // If the running version did not parse, no candidate would count as newer and an update would
  // never be offered.
  EXPECT_TRUE(ReleaseVersion::parse(BundleInfo::running().version).has_value()) << BuildInfo::version().toStdString();
  EXPECT_EQ(BundleInfo::running().buildNumber, BuildInfo::buildNumber());
}

TEST(UpdateBadgeTest, ShownAndTakingSpaceOnlyWhileAnUpdateIsAvailable) {
  Checking checking;
  checking.server.answerNext(kManifestPath, {jsonAnswer(manifestWith(R"({"latest":"9.0.0"})")), {404}, {500}});
  // Declared after `checking`, so the bar and the badge it owns are destroyed before the checker
  // that the badge follows.
  QWidget bar;
  auto* row = new QHBoxLayout(&bar);
  int pressed = 0;
  auto* badge = new UpdateBadge(
      checking.checker, [&] { ++pressed; }, QStringLiteral("Update available"));
  row->addWidget(badge);
  bar.show();
  EXPECT_FALSE(badge->isVisible());
  // Nothing but the margins is left, so the hidden badge takes neither width nor spacing from the
  // row.
  EXPECT_EQ(row->sizeHint().width(), row->contentsMargins().left() + row->contentsMargins().right());

  checking.run();
  EXPECT_TRUE(badge->isVisible());
  auto* button = badge->findChild<QToolButton*>(QStringLiteral("updateBadgeButton"));
  EXPECT_EQ(button->toolTip(), QStringLiteral("Update available"));
  EXPECT_GT(row->sizeHint().width(), 20);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(pressed, 1);

  // The first round must hide the badge and give its space back; the second must leave it so when
  // another check brings no update.
  for (int failing = 0; failing < 2; ++failing) {  // 404, then 500
    checking.run();
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(row->sizeHint().width(), row->contentsMargins().left() + row->contentsMargins().right());
  }
}

// The hand-started check over a shown view, its answers recorded.
struct HandCheck : Checking, testing::ShownView {
  // Fixed texts make the results comparable whatever the catalogue says, and the opener records a
  // link in `opened` for the tests to read.
  QCoro::Task<> notify() {
    return checkForUpdatesAndNotify(view, checker, testing::testDialogStrings(), QStringLiteral("You are up to date."),
                                    QStringLiteral("Couldn't check for updates."), recordingOpener());
  }
};

TEST(CheckForUpdatesAndNotifyTest, UpToDateShowsTheSnackbar) {
  HandCheck hand;
  // A server that answers with 500 gets the up-to-date text, unlike the refused connection and the
  // unreadable body in the next test.
  hand.server.answer(kManifestPath, {500});
  awaitTask(hand.notify());
  EXPECT_EQ(hand.snackbarText(), QStringLiteral("You are up to date."));
  EXPECT_EQ(hand.dialog(), nullptr);
}

// A check that failed says so; the status stays quiet (upToDate), so no badge shows.
TEST(CheckForUpdatesAndNotifyTest, AFailedCheckSaysItCouldNotCheck) {
  const struct {
    const char* name;
    std::optional<QString> endpoint;  // none: the test's server, answering `response`
    ScriptedResponse response;
  } cases[] = {
      {"no network", LoopbackHttpServer::refusingUrl().toString(), {}},
      {"no JSON", std::nullopt, jsonAnswer("<html>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HandCheck hand;
    // With the refusing address in place the scripted answer is not asked for, so that case leaves
    // `response` at its default.
    if (c.endpoint) hand.checker.setBaseEndpoint(*c.endpoint);
    hand.server.answer(kManifestPath, c.response);
    awaitTask(hand.notify());
    EXPECT_EQ(hand.snackbarText(), QStringLiteral("Couldn't check for updates."));
    EXPECT_EQ(hand.checker.status(), UpdateCheckStatus::upToDate);
    // The status equals that of a successful check without news, so this flag is what separates
    // the two messages.
    EXPECT_TRUE(hand.checker.lastCheckFailed());
    EXPECT_EQ(hand.dialog(), nullptr);
  }
}

TEST(CheckForUpdatesAndNotifyTest, NewerReleaseShowsTheDialogWithProductName) {
  HandCheck hand;
  hand.server.answer(kManifestPath, jsonAnswer(manifestWith(R"({"latest":"9.0.0","notes":"Faster."})", "Tovrin Pro")));
  // The task goes on until the dialog has been answered, so awaiting it here would block the test.
  // The loop keeps events running until the dialog is up.
  auto notifying = hand.notify();
  while (!hand.dialog()) QTest::qWait(5);
  // The name comes from the manifest, and the notes follow the sentence after an empty line.
  EXPECT_EQ(hand.dialog()->findChild<QLabel*>(QStringLiteral("alertDialog.body"))->text(),
            QStringLiteral("Tovrin Pro 9.0.0 is ready.\n\nFaster."));
  // The click answers the dialog, which lets the pending task come to its end.
  QTest::mouseClick(hand.dialog()->findChild<QAbstractButton*>(QStringLiteral("updateDialogUpdateNow")),
                    Qt::LeftButton);
  awaitTask(std::move(notifying));
  EXPECT_TRUE(hand.opened.isEmpty());  // no url in the release
  // Choosing the update without a link to open must not pass silently, so the user gets this
  // message.
  EXPECT_EQ(hand.snackbarText(), QStringLiteral("Could not open the download link."));
}

TEST(CheckForUpdatesAndNotifyTest, ViewClosedDuringTheCheckShowsNothing) {
  // Both outcomes are tried because each has its own way to show up: the snackbar for no update,
  // the dialog for a newer release.
  for (const bool updateAvailable : {false, true}) {
    HandCheck hand;
    const ScriptedResponse answer =
        updateAvailable ? jsonAnswer(manifestWith(R"({"latest":"9.0.0"})")) : ScriptedResponse{404};
    hand.server.answer(kManifestPath, ScriptedResponse::heldBack(answer));
    auto notifying = hand.notify();
    while (hand.server.requests().isEmpty()) QTest::qWait(5);
    // The order matters: the request has reached the server, its answer is still held, and the
    // view closes in between, so the check ends with no view to report to.
    hand.view->close();
    hand.server.releaseHeld();
    awaitTask(std::move(notifying));
    // Closing the view does not cancel the check, which still sets the status that other listeners
    // such as the badge follow.
    EXPECT_EQ(hand.checker.status(),
              updateAvailable ? UpdateCheckStatus::updateAvailable : UpdateCheckStatus::upToDate);
    EXPECT_TRUE(hand.snackbarText().isEmpty());
    EXPECT_EQ(hand.dialog(), nullptr);
  }
}

}  // namespace
}  // namespace tovrin::app
